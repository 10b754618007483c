/*
 * Shows a short text notice that drifts upward and hides itself after a set time. Open asks the
 * dialog manager for the dialog and fills in the text; Show starts the rise and the hide timer
 * together, and the end of hiding gives the object back to the pool. Because the same object can
 * be shown again, Show first clears what its last showing left running.
 */
#include "screens/common/AutoHideNotificationDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTween.h"
#include "framework/dialogs/DialogPool.h"
#include "game/context/GameContext.h"

namespace screens {

AutoHideNotificationDialog* AutoHideNotificationDialog::Open(framework::DialogManager* dialogManager,
                                                             const std::string& text) {
  if (!dialogManager) {
    engine::Log::Warning("No dialog manager to show the notice: " + text);
    return nullptr;
  }
  AutoHideNotificationDialog* dialog = nullptr;
  if (!dialogManager->TryShowModalDialog<AutoHideNotificationDialog>(framework::DialogId::GenericAutoHide, dialog)) {
    return nullptr;
  }
  // Comes after the show call, because that call is what supplies the dialog.
  dialog->SetText(text);
  return dialog;
}

AutoHideNotificationDialog* AutoHideNotificationDialog::Open(const std::string& text) {
  game::GameContext* context = game::GameContext::Instance();
  return Open(context ? context->DialogManager() : nullptr, text);
}

void AutoHideNotificationDialog::Show() {
  SimpleAnimModalDialog::Show();
  // A pooled toast shown again drops the timers of its last showing.
  rise_.Kill();
  if (hideCallId_ != 0) engine::ValueTween::Cancel(hideCallId_);
  hideCallId_ = 0;

  if (engine::ui::RectTransform* rect = rectTransform_.Get()) {
    engine::Transform* transform = rect->GetTransform();
    engine::Vec3 position = transform->LocalPosition();
    // The start height is stored once and reused. With a start of 100 and a rise of 50, each
    // showing goes from 100 to 150 instead of starting where the last one ended.
    if (!startY_) startY_ = position.y;
    position.y = *startY_;
    transform->SetLocalPosition(position);
    rise_ = engine::DOLocalMoveY(transform, *startY_ + upDistance_, duration_);
  }
  // The delayed call may fire after the dialog is destroyed, so it holds a checked reference, not
  // a bare this.
  engine::Ref<AutoHideNotificationDialog> self(this);
  hideCallId_ = engine::ValueTween::DelayedCall(duration_, [self] {
                  if (!self) return;
                  // Cleared before hiding, so a later Show doesn't try to cancel a call that has
                  // already run.
                  self->hideCallId_ = 0;
                  self->Hide();
                }).Id();
}

void AutoHideNotificationDialog::SetText(const std::string& text) {
  if (engine::ui::Text* label = textUi_.Get()) label->SetText(text);
}

void AutoHideNotificationDialog::OnHideComplete() {
  SimpleAnimModalDialog::OnHideComplete();
  framework::DespawnDialogObject(Owner());
}

void AutoHideNotificationDialog::ReadFields(AutoHideNotificationDialog& dialog, engine::ComponentFields& fields) {
  SimpleAnimModalDialog::ReadFields(dialog, fields);
  dialog.rectTransform_.Read(fields, "rectTransform");
  dialog.textUi_.Read(fields, "textUi");
  fields.Read("duration", dialog.duration_);
  fields.Read("upDistance", dialog.upDistance_);
}

} // namespace screens
