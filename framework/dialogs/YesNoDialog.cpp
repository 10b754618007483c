/*
 * Asks a question where any close counts as no unless a yes came first. OnClickYes sets
 * closingAfterYes_, runs the yes callbacks and calls Hide; Hide empties both lists, resets the
 * flag and runs the no callbacks only if the flag was unset. The object itself goes back when the
 * closing animation ends.
 */
#include "framework/dialogs/YesNoDialog.h"

#include <utility>

#include "framework/dialogs/DialogPool.h"
#include "framework/dialogs/DialogText.h"

namespace framework {

using dialog_detail::RunCallbacks;
using dialog_detail::SetLabel;

void YesNoDialog::Awake() {
  SimpleAnimModalDialog::Awake();
  // The subscriptions live with the dialog, so each instance is wired once.
  if (auto* yes = yesButton_.Get()) yesClick_ = yes->onClick.Subscribe([this] { OnClickYes(); });
  if (auto* no = noButton_.Get()) noClick_ = no->onClick.Subscribe([this] { Hide(); });
}

void YesNoDialog::SetYesCallback(std::function<void()> callback) { onClickYesEvent_.push_back(std::move(callback)); }
void YesNoDialog::SetNoCallback(std::function<void()> callback) { onClickNoEvent_.push_back(std::move(callback)); }
void YesNoDialog::SetContentText(const std::string& text) { SetLabel(contentText_.Get(), text); }
void YesNoDialog::SetYesText(const std::string& text) { SetLabel(yestText_.Get(), text); }
void YesNoDialog::SetNoText(const std::string& text) { SetLabel(noText_.Get(), text); }

void YesNoDialog::OnClickYes() {
  if (IsHiding()) return;
  // Set first, so a yes callback that closes the dialog does not answer no as well.
  closingAfterYes_ = true;
  RunCallbacks(std::exchange(onClickYesEvent_, {}));
  // If a yes callback has closed the dialog, that Hide already used up the flag and skipped the no
  // callbacks, and this one returns at its first check.
  Hide();
}

void YesNoDialog::Hide() {
  if (IsHiding()) return;
  SimpleAnimModalDialog::Hide();
  // Taken out after a yes as well, where they are dropped unrun, so none are left for the dialog's
  // next use.
  auto no = std::exchange(onClickNoEvent_, {});
  onClickYesEvent_.clear();
  // Read and reset in one step before any callback runs, so the next question starts unanswered.
  const bool afterYes = std::exchange(closingAfterYes_, false);
  if (!afterYes) RunCallbacks(std::move(no));
}

void YesNoDialog::OnHideComplete() {
  SimpleAnimModalDialog::OnHideComplete();
  // Comes last because without a pool service this destroys the object the dialog belongs to.
  DespawnDialogObject(Owner());
}

void YesNoDialog::ReadFields(YesNoDialog& dialog, engine::ComponentFields& fields) {
  SimpleAnimModalDialog::ReadFields(dialog, fields);
  dialog.contentText_.Read(fields, "contentText");
  dialog.yesButton_.Read(fields, "yesButton");
  dialog.noButton_.Read(fields, "noButton");
  dialog.yestText_.Read(fields, "yestText");
  dialog.noText_.Read(fields, "noText");
}

} // namespace framework
