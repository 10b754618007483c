#pragma once

#include <string>
#include <utility>

#include "engine/templates/ComponentRegistry.h"
#include "framework/dialogs/ModalDialogData.h"

namespace framework {

// A dialog class under one name, both as a template component and as the
// "modelType" of dialog data. Dialog classes outside the framework register this way.
template <class T> void RegisterDialogComponent(std::string name, engine::ComponentRegistry::ApplyFields<T> apply) {
  DialogTypes::Register<T>(name);
  engine::RegisterComponent<T>(std::move(name), std::move(apply));
}

// The framework's dialogs ("YesNoDialog", "NotificationOkDialog", "InputDialog") and
// "DialogManager". Safe to call again. The engine's components are registered apart.
void RegisterDialogComponents();

} // namespace framework
