#pragma once

#include "framework/scenes/BasicSingleton.h"
#include "framework/state/MachineBehaviour.h"

namespace framework {

// A state machine of which one instance is reached by its type; registers as
// SingletonComponent does. Its Instance logs a missing instance.
template <class T> class SingletonMachineBehaviour : public BasicSingleton<T, MachineBehaviour, true> {
protected:
  SingletonMachineBehaviour() = default;
};

} // namespace framework
