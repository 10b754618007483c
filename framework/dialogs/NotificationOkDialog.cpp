/*
 * Shows a message whose every close, by the button or by code, goes through Hide and runs the
 * queued actions once. With a canvas group the actions run as soon as the closing animation has
 * started. The object is handed back only later, when that animation ends in OnHideComplete.
 */
#include "framework/dialogs/NotificationOkDialog.h"

#include <utility>

#include "framework/dialogs/DialogPool.h"
#include "framework/dialogs/DialogText.h"

namespace framework {

using dialog_detail::RunCallbacks;
using dialog_detail::SetLabel;

void NotificationOkDialog::Awake() {
  SimpleAnimModalDialog::Awake();
  if (auto* ok = okButton_.Get()) okClick_ = ok->onClick.Subscribe([this] { Hide(); });
}

void NotificationOkDialog::AddOnHideAction(std::function<void()> action) { OnHide_.push_back(std::move(action)); }
void NotificationOkDialog::SetContentText(const std::string& text) { SetLabel(contentText_.Get(), text); }
void NotificationOkDialog::SetButtonText(const std::string& text) { SetLabel(buttonText_.Get(), text); }

void NotificationOkDialog::Hide() {
  // Tested before the base call, which sets the hiding state itself; tested afterwards, it would
  // stop the actions of every close.
  if (IsHiding()) return;
  SimpleAnimModalDialog::Hide();
  // The list is emptied before the first action runs, and the dialog already counts as hiding, so
  // an action that calls Hide again returns at the check above.
  RunCallbacks(std::exchange(OnHide_, {}));
}

void NotificationOkDialog::OnHideComplete() {
  SimpleAnimModalDialog::OnHideComplete();
  DespawnDialogObject(Owner());
}

void NotificationOkDialog::ReadFields(NotificationOkDialog& dialog, engine::ComponentFields& fields) {
  SimpleAnimModalDialog::ReadFields(dialog, fields);
  dialog.contentText_.Read(fields, "contentText");
  dialog.okButton_.Read(fields, "okButton");
  dialog.buttonText_.Read(fields, "buttonText");
}

} // namespace framework
