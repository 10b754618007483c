#pragma once

// The components the screens' templates are made of, registered once per program.

#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "framework/dialogs/DialogComponents.h"
#include "screens/common/CommonScreenComponents.h"

namespace testsupport {

// The engine's (unless already there: registering twice warns), the dialogs' and the
// common screen parts'.
inline void RegisterScreenComponents() {
  if (!engine::ComponentRegistry::Global().Contains("Canvas")) engine::RegisterEngineComponents();
  framework::RegisterDialogComponents();
  screens::RegisterCommonScreenComponents();
}

} // namespace testsupport
