/*
 * Drives the widgets of the reward skin screen: it relays the two button clicks as events, reveals
 * the control group after a delay, and shrinks the view before the base hide runs. Show and Hide
 * share the delayed call's id, the shrink tween and shown_, and each stops what the other left
 * running. Widget slots may be empty, so the methods that use them check first and do nothing
 * without one. The delayed call and the shrink's completion run later, so they hold a Ref to the
 * view and test it before touching anything.
 */
#include "screens/skinreward/ClaimSkinView.h"

#include "engine/core/Math.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/ValueTween.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {
namespace {

constexpr float kShrinkSeconds = 0.3f;

void SetObjectActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Switches the whole object that carries the component, children included, where SetEnabled would
// affect the component alone.
template <class T> void SetOwnerActive(T* component, bool active) {
  if (component) component->Owner()->SetActive(active);
}

} // namespace

void ClaimSkinView::Initialize() {
  // Asked before the base call, after which a first run could not be told from a repeat. A repeat
  // returns early and keeps the existing click subscriptions.
  const bool first = !Initialized();
  BaseView::Initialize();
  if (!first) return;
  if (engine::ui::Button* button = claimBut_.Get()) {
    claimClick_ = button->onClick.Subscribe([this] { OnClickClaim.Invoke(); });
  }
  if (engine::ui::Button* button = loseItBut_.Get()) {
    loseItClick_ = button->onClick.Subscribe([this] { OnClickLoseIt.Invoke(); });
  }
}

void ClaimSkinView::Show() {
  BaseView::Show();
  shown_ = true;
  // A shrink still running from a quick Hide would go on scaling the view down and then hide it,
  // so it is stopped before the scale returns to one.
  shrink_.Kill();
  shrink_ = {};
  GetTransform()->SetLocalScale(engine::Vec3::One());
  if (auto* preview = skeletonGraphic_.Get()) preview->SetEnabled(true);
  SetObjectActive(ui_1_.Get(), true);

  // Two shows in a row leave one pending call, timed from the later show.
  if (controlGroupCallId_ != 0) engine::ValueTween::Cancel(controlGroupCallId_);
  engine::Ref<ClaimSkinView> self(this);
  // The field is in milliseconds and the call takes seconds: the default 1000 gives 1 second.
  controlGroupCallId_ = engine::ValueTween::DelayedCall(msShowControlGroup_ / 1000.0f, [self] {
                          if (!self || self->isDestroy_) return;
                          // The call has fired, so its id is dropped; otherwise a later Show or
                          // Hide would cancel an id that is no longer pending.
                          self->controlGroupCallId_ = 0;
                          SetObjectActive(self->controlGroup_.Get(), true);
                        }).Id();
}

void ClaimSkinView::Hide() {
  if (auto* preview = skeletonGraphic_.Get()) preview->SetEnabled(false);
  tweenLoseIt_.Kill();
  tweenLoseIt_ = {};
  if (controlGroupCallId_ != 0) engine::ValueTween::Cancel(controlGroupCallId_);
  controlGroupCallId_ = 0;
  // Each showing reveals its controls late again.
  SetObjectActive(controlGroup_.Get(), false);

  // Never shown (the first hide, right after the view is found), or not on screen:
  // nothing to shrink.
  const bool onScreen = shown_ && IsShowing() && Owner()->ActiveInHierarchy();
  // Cleared only after onScreen has read it. A second Hide during the shrink therefore takes the
  // immediate path: it kills the tween and hides at once.
  shown_ = false;
  if (!onScreen) {
    shrink_.Kill();
    shrink_ = {};
    BaseView::Hide();
    return;
  }
  engine::Ref<ClaimSkinView> self(this);
  // The base hide waits for the tween's end, because hiding right away would leave the shrink
  // unseen.
  shrink_ = engine::DOScale(GetTransform(), 0.0f, kShrinkSeconds);
  shrink_.OnComplete([self] {
    if (!self) return;
    self->shrink_ = {};
    self->framework::BaseView::Hide();
  });
}

void ClaimSkinView::SetPreviewAnimation(const std::string& skinName) {
  engine::skeleton::SkeletonGraphic* preview = skeletonGraphic_.Get();
  engine::skeleton::Skeleton* skeleton = preview ? preview->GetSkeleton() : nullptr;
  if (!skeleton) return;
  skeleton->SetSkin(skinName);
  skeleton->SetSlotsToSetupPose();
}

void ClaimSkinView::ShowLoseItButton() {
  engine::ui::Button* button = loseItBut_.Get();
  if (!button) return;
  // A second call restarts the growth from zero, so two tweens never drive the same scale.
  tweenLoseIt_.Kill();
  engine::Transform* transform = button->GetTransform();
  transform->SetLocalScale(engine::Vec3{});
  tweenLoseIt_ = engine::DOScale(transform, 1.0f, animateLoseItDuration_);
  // With the default values the button stays at scale zero for 1.5 seconds and is full size 1.8
  // seconds after the call.
  tweenLoseIt_.SetDelay(delayLoseIt_);
}

void ClaimSkinView::SetActiveClaimButton(bool active) { SetOwnerActive(claimBut_.Get(), active); }
void ClaimSkinView::SetActiveVideoImage(bool active) { SetObjectActive(videoImage_.Get(), active); }
void ClaimSkinView::SetActiveNoThankButton(bool active) { SetOwnerActive(loseItBut_.Get(), active); }
void ClaimSkinView::SetActiveWarningText(bool active) { SetOwnerActive(warningText_.Get(), active); }
void ClaimSkinView::SetActiveDialogText(bool active) { SetOwnerActive(keepDialogText_.Get(), active); }
void ClaimSkinView::SetActiveDialogObject(bool active) { SetObjectActive(keepDialogObject_.Get(), active); }

// The same object SetActiveWarningText switches; null when the text slot is empty.
engine::GameObject* ClaimSkinView::WarningObject() const {
  engine::ui::Text* text = warningText_.Get();
  return text ? text->Owner() : nullptr;
}

void ClaimSkinView::SetTextClaimButton(const std::string& text) {
  if (engine::ui::Text* label = claimText_.Get()) label->SetText(text);
}

void ClaimSkinView::SetKeepDialogText(const std::string& text) {
  if (engine::ui::Text* label = keepDialogText_.Get()) label->SetText(text);
}

void ClaimSkinView::SpawnConfettiEffect() {
  if (isDestroy_ || !confettiRoot_) return;
  SpawnEffectAt(confettiPrefab_, confettiRoot_.Get());
}

void ClaimSkinView::ShakeAdButton() {
  if (Shake* shake = shake_.Get()) shake->DoShake();
}

void ClaimSkinView::OnDestroy() {
  // Set before the base teardown, so a delayed call or a confetti request arriving during it
  // already sees the flag and does nothing.
  isDestroy_ = true;
  BaseView::OnDestroy();
}

void ClaimSkinView::ReadFields(ClaimSkinView& view, engine::ComponentFields& fields) {
  view.claimBut_.Read(fields, "claimBut");
  view.loseItBut_.Read(fields, "loseItBut");
  view.shake_.Read(fields, "shake");
  view.skeletonGraphic_.Read(fields, "skeletonGraphic");
  view.warningText_.Read(fields, "warningText");
  view.keepDialogText_.Read(fields, "keepDialogText");
  view.claimText_.Read(fields, "claimText");
  fields.Read("delayLoseIt", view.delayLoseIt_);
  fields.Read("animateLoseItDuration", view.animateLoseItDuration_);
  ReadTemplateField(fields, "confettiPrefab", view.confettiPrefab_);
  fields.Read("keepDialogObject", view.keepDialogObject_);
  fields.Read("confettiRoot", view.confettiRoot_);
  fields.Read("videoImage", view.videoImage_);
  fields.Read("ui_1", view.ui_1_);
  fields.Read("controlGroup", view.controlGroup_);
  fields.Read("msShowControlGroup", view.msShowControlGroup_);
}

} // namespace screens
