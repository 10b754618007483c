#pragma once

#include <utility>

#include "engine/async/Task.h"
#include "framework/context/BaseContext.h"

namespace screens {

// A routine of a screen on the frame loop: on the running context's scheduler, so a scene
// exit stops it; without a context it runs on its own.
inline void StartRoutine(engine::Task<void> routine) {
  if (framework::BaseContext* context = framework::BaseContext::Instance()) {
    static_cast<void>(context->Routines().Start(std::move(routine))); // the runner owns it
  } else {
    routine.Forget();
  }
}

} // namespace screens
