/*
 * Opens and closes a dialog with two tweens on its canvas group, one for alpha and one for scale.
 * Show and Hide each kill the running pair before starting their own, and isHiding_ tells which of
 * them came last. Derived dialogs hand their object back in OnHideComplete.
 */
#include "framework/dialogs/SimpleAnimModalDialog.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace framework {
namespace {

// The group may sit on another object than the dialog and go away before the tween does, so both
// callbacks test the Ref; a lost group reads as 0 and ignores writes.
engine::Tween FadeTo(engine::ui::CanvasGroup& group, float alpha, float duration) {
  engine::Ref<engine::ui::CanvasGroup> ref(&group);
  return engine::To<float>([ref] { return ref ? ref->Alpha() : 0.0f; },
                           [ref](float value) {
                             if (ref) ref->SetAlpha(value);
                           },
                           alpha, duration);
}

} // namespace

void SimpleAnimModalDialog::SetDurations(float fadeDuration, float scaleDuration) {
  fadeDuration_ = fadeDuration;
  scaleDuration_ = scaleDuration;
}

engine::ui::CanvasGroup* SimpleAnimModalDialog::GetCanvasGroup() const {
  if (auto* group = canvasGroup_.Get()) return group;
  return GetComponent<engine::ui::CanvasGroup>();
}

void SimpleAnimModalDialog::Show() {
  BaseModalDialog::Show();
  // A show during the fade-out takes over: the old hide must not complete.
  KillTweens();
  // A dialog reused after a hide would otherwise still count as hiding and ignore its next Hide.
  isHiding_ = false;
  engine::ui::CanvasGroup* group = GetCanvasGroup();
  if (!group) {
    engine::Log::Error("Modal dialog has no canvas group: " + Owner()->Name());
    return;
  }
  group->SetInteractable(true);
  group->SetBlocksRaycasts(true);
  engine::Transform* transform = group->GetTransform();
  // Scale and alpha are set outright, so a show that interrupts a fade-out at alpha 0.6 starts
  // again from 0.
  transform->SetLocalScale(engine::Vec3{});
  group->SetAlpha(0);
  const engine::TweenTarget self(this);
  fade_ = FadeTo(*group, 1, fadeDuration_).SetTarget(self);
  scale_ = engine::DOScale(transform, engine::Vec3::One(), scaleDuration_).SetTarget(self);
}

void SimpleAnimModalDialog::Hide() {
  // Keeps one close from reaching the base class and OnHideComplete twice.
  if (isHiding_) return;
  BaseModalDialog::Hide();
  isHiding_ = true;
  KillTweens();
  engine::ui::CanvasGroup* group = GetCanvasGroup();
  if (!group) {
    // Nothing to animate: done at once rather than never.
    OnHideComplete();
    return;
  }
  group->SetInteractable(false);
  group->SetBlocksRaycasts(false);
  const engine::TweenTarget self(this);
  // No start value is set here, so a hide during the opening carries on from the alpha reached so
  // far.
  fade_ = FadeTo(*group, 0, fadeDuration_).SetTarget(self);
  engine::Ref<SimpleAnimModalDialog> dialog(this);
  // Only this tween carries the completion. With a fade of 0.5 and a scale of 0.25, OnHideComplete
  // runs when the fade is half way through its time.
  scale_ = engine::DOScale(group->GetTransform(), engine::Vec3{}, scaleDuration_).SetTarget(self).OnComplete([dialog] {
    if (dialog) dialog->OnHideComplete();
  });
}

void SimpleAnimModalDialog::KillTweens() {
  fade_.Kill();
  scale_.Kill();
}

void SimpleAnimModalDialog::ReadFields(SimpleAnimModalDialog& dialog, engine::ComponentFields& fields) {
  dialog.canvasGroup_.Read(fields, "canvasGroup");
  fields.Read("fadeDuration", dialog.fadeDuration_);
  fields.Read("scaleDuration", dialog.scaleDuration_);
}

} // namespace framework
