#include "framework/dialogs/DialogComponents.h"

#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/InputDialog.h"
#include "framework/dialogs/NotificationOkDialog.h"
#include "framework/dialogs/YesNoDialog.h"

namespace framework {

void RegisterDialogComponents() {
  // Registering a name twice warns; a second call has nothing new to say.
  if (engine::ComponentRegistry::Global().Contains("DialogManager")) return;
  RegisterDialogComponent<YesNoDialog>("YesNoDialog", &YesNoDialog::ReadFields);
  RegisterDialogComponent<NotificationOkDialog>("NotificationOkDialog", &NotificationOkDialog::ReadFields);
  RegisterDialogComponent<InputDialog>("InputDialog", &InputDialog::ReadFields);
  engine::RegisterComponent<DialogManager>("DialogManager", &DialogManager::ReadFields);
}

} // namespace framework
