/*
 * Wires two buttons to one closing path: ok reports the text and then hides, close just hides.
 * Hiding plays the base class's animation, which ends in OnHideComplete, where the callback is
 * dropped and the object handed back.
 */
#include "framework/dialogs/InputDialog.h"

#include "framework/dialogs/DialogPool.h"
#include "framework/dialogs/DialogText.h"

namespace framework {

using dialog_detail::SetLabel;

void InputDialog::Awake() {
  SimpleAnimModalDialog::Awake();
  if (auto* close = closeButton_.Get()) closeClick_ = close->onClick.Subscribe([this] { Hide(); });
  if (auto* ok = okButton_.Get()) okClick_ = ok->onClick.Subscribe([this] { OnClickOk(); });
}

void InputDialog::SetContentText(const std::string& text) { SetLabel(contentText_.Get(), text); }
void InputDialog::SetInputText(const std::string& text) { SetLabel(input_.Get(), text); }

std::string InputDialog::InputText() const {
  const engine::ui::Text* input = input_.Get();
  return input ? input->GetText() : std::string();
}

void InputDialog::OnClickOk() {
  // A further ok while the dialog is closing would otherwise report the text a second time.
  if (IsHiding()) return;
  // A copy: the callback may replace onOk.
  if (auto callback = onOk) callback(InputText());
  // If the callback has already hidden the dialog, the base class ignores this call.
  Hide();
}

// The despawn stays last: after it the object may be destroyed or waiting for another caller, so
// onOk has to be cleared before.
void InputDialog::OnHideComplete() {
  SimpleAnimModalDialog::OnHideComplete();
  onOk = nullptr;
  DespawnDialogObject(Owner());
}

void InputDialog::ReadFields(InputDialog& dialog, engine::ComponentFields& fields) {
  SimpleAnimModalDialog::ReadFields(dialog, fields);
  dialog.contentText_.Read(fields, "contentText");
  dialog.input_.Read(fields, "input");
  dialog.okButton_.Read(fields, "okButton");
  dialog.closeButton_.Read(fields, "closeButton");
}

} // namespace framework
