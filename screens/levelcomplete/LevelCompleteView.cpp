/*
 * Drives the won level's widgets: texts, buttons, coin flights, confetti and the skin progress
 * bar. ReadFields fills the slots from the template, then Initialize forwards button clicks to the
 * view's events, which is how taps leave this class. Widgets are looked up at each use and tested
 * for null in most setters, so a template without one of them loses just that piece. The skin bar
 * is the one part with running state: skinBarId_ holds its tween, and zero means none.
 */
#include "screens/levelcomplete/LevelCompleteView.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"
#include "engine/tween/ValueTween.h"
#include "framework/ServiceLocator.h"
#include "framework/localization/LocalizeExtensions.h"
#include "framework/pool/IPoolService.h"
#include "framework/utils/StringNumber.h"
#include "screens/common/TweenHelper.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {
namespace {

void SetText(engine::ui::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

void SetObjectActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Switches the whole game object that carries the component, so its visuals and children go with
// it, rather than just the component.
template <class T> void SetOwnerActive(T* component, bool active) {
  if (component) component->Owner()->SetActive(active);
}

// Off first, so a button already on runs its switch-on again.
void ToggleButton(engine::ui::Button* button, bool active) {
  if (!button) return;
  button->Owner()->SetActive(false);
  button->Owner()->SetActive(active);
}

// The bar's percentage, rounded up; kept in range so a stray value cannot overflow.
int Percent(float value) {
  // Rounding up turns 0.125 into 12.5 and then 13, so any progress above zero shows at least 1.
  // The clamp comes before the cast because converting a float outside int's range is undefined.
  const float percent = std::ceil(value * 100.0f);
  return static_cast<int>(std::clamp(percent, -1e6f, 1e6f));
}

} // namespace

void LevelCompleteView::Initialize() {
  // Read before the base call so it still tells whether this is the first run. Later calls reach
  // the base but stop there; subscribing again would raise each event twice per tap.
  const bool first = !Initialized();
  BaseView::Initialize();
  if (!first) return;
  // The handler keeps a reference to an event that is a member of this view. clicks_ is declared
  // after the events, so it is destroyed before them.
  auto wire = [this](engine::ui::Button* button, engine::Event<>& event) {
    if (button) clicks_.push_back(button->onClick.Subscribe([&event] { event.Invoke(); }));
  };
  wire(replayBtn_.Get(), OnClickReplay);
  wire(nextLevelBtn_.Get(), OnClickNextLevel);
  wire(claimCoinAdsBtn_.Get(), OnClickClaimAds);
  wire(homeBtn_.Get(), OnClickHome);
  wire(skinBtn_.Get(), OnClickSkin);
  wire(mansionBtn_.Get(), OnClickMansion);
  if (confettiPrefab_) {
    if (auto pool = framework::ServiceLocator::GetService<framework::IPoolService>()) pool->Preload(confettiPrefab_, 1);
  }
}

// Leaves the home, skin and mansion buttons alone, and unlike the single setters does not switch a
// button off first.
void LevelCompleteView::SetActiveButtons(bool active) {
  SetOwnerActive(claimCoinAdsBtn_.Get(), active);
  SetOwnerActive(replayBtn_.Get(), active);
  SetOwnerActive(nextLevelBtn_.Get(), active);
}

// Only touch input changes here; the buttons stay visible and keep their active state.
void LevelCompleteView::SetActiveControl(bool active) {
  if (engine::ui::GraphicRaycaster* raycaster = controlRaycaster_.Get()) raycaster->SetEnabled(active);
}

void LevelCompleteView::SpawnConfettiEffect() { SpawnEffectAt(confettiPrefab_, confettiEffectRoot_.Get()); }

void LevelCompleteView::ShakeAdButton() {
  if (Shake* shake = shake_.Get()) shake->DoShake();
}

void LevelCompleteView::SetActiveSkinBut(bool active) { ToggleButton(skinBtn_.Get(), active); }
void LevelCompleteView::SetActiveMansionBut(bool active) { ToggleButton(mansionBtn_.Get(), active); }
void LevelCompleteView::SetActiveNextLevelBut(bool active) { ToggleButton(nextLevelBtn_.Get(), active); }
void LevelCompleteView::SetActiveAdCoinButton(bool active) { ToggleButton(claimCoinAdsBtn_.Get(), active); }
void LevelCompleteView::SetActiveReplayButton(bool active) { ToggleButton(replayBtn_.Get(), active); }
// Set directly, without the off step, so a home button already on is not switched on afresh.
void LevelCompleteView::SetActiveHomeButton(bool active) { SetOwnerActive(homeBtn_.Get(), active); }

void LevelCompleteView::SetCurrentCoin(int amount) {
  SetText(currentCoinText_.Get(), framework::StringNumber::IntToText(amount));
}
void LevelCompleteView::SetRewardCoin(int amount) {
  SetText(coinAmountText_.Get(), framework::StringNumber::IntToText(amount));
}
void LevelCompleteView::SetRewardAdCoin(int amount) {
  SetText(claimAdCoinText_.Get(), framework::StringNumber::IntToText(amount));
}
void LevelCompleteView::SetMultiplierText(int multiplier) {
  SetText(multiplierText_.Get(), "X" + framework::StringNumber::IntToText(multiplier));
}

void LevelCompleteView::SetSkinPercentage(float from, float to, float duration, std::function<void()> onComplete) {
  // A bar still running would go on writing to the same fill and text as the new one.
  if (skinBarId_ != 0) engine::ValueTween::Cancel(skinBarId_);
  if (engine::ui::Image* fill = skinProgressFill_.Get()) fill->SetFillAmount(from);
  // The tween can outlive the view, so its callbacks hold this reference and test it instead of
  // capturing this.
  engine::Ref<LevelCompleteView> self(this);
  engine::ValueTween bar = engine::ValueTween::Value(from, to, duration);
  bar.SetOnUpdate([self](float value) {
    if (!self) return;
    if (engine::ui::Image* fill = self->skinProgressFill_.Get()) fill->SetFillAmount(value);
    SetText(self->skinPercentageText_.Get(),
            framework::LocalizeExtensions::Localize("SkinPercentage", {framework::FormatArg(Percent(value))}));
  });
  bar.SetOnComplete([self, onComplete = std::move(onComplete)] {
    // Cleared before the callback, which may start another bar; clearing afterwards would wipe the
    // new tween's id. The callback runs even when the view is gone, so it must not assume a live
    // view.
    if (self) self->skinBarId_ = 0;
    if (onComplete) onComplete();
  });
  skinBarId_ = bar.Id();
}

bool LevelCompleteView::IsSkinBarRunning() const {
  // The id alone is not enough: a tween stopped without completing leaves it non-zero.
  return skinBarId_ != 0 && engine::ValueTween::IsTweening(skinBarId_);
}

void LevelCompleteView::TweenCoinTo(int current, int end, float duration) {
  TweenHelper::TweenCoinTo(currentCoinText_.Get(), current, end, duration);
}

void LevelCompleteView::SetTargetCoinTrasition() {
  engine::GameObject* icon = coinIcon_.Get();
  if (CoinTransition* flight = coinTransitionDefault_.Get()) flight->SetTarget(icon);
  if (CoinTransition* flight = coinTransitionClaimAds_.Get()) flight->SetTarget(icon);
}

void LevelCompleteView::PlayCoinEffectDefault() {
  if (CoinTransition* flight = coinTransitionDefault_.Get()) flight->Play();
}

void LevelCompleteView::PlayCoinEffectClaimAds() {
  if (CoinTransition* flight = coinTransitionClaimAds_.Get()) flight->Play();
}

void LevelCompleteView::SetSpriteSkinPreview(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::ui::Image* image = skinPreview_.Get()) image->SetSprite(std::move(sprite));
}

void LevelCompleteView::SetActiveSkinPreview(bool active) { SetOwnerActive(skinPreview_.Get(), active); }

void LevelCompleteView::SetSkeletalSkinPreview(const std::string& skinName) {
  engine::skeleton::SkeletonGraphic* preview = skeletonGraphic_.Get();
  engine::skeleton::Skeleton* skeleton = preview ? preview->GetSkeleton() : nullptr;
  // Covers both a missing preview and one that has no skeleton yet.
  if (!skeleton) return;
  skeleton->SetSkin(skinName);
  // Must follow SetSkin: the setup attachments are looked up in the current skin, and slots could
  // otherwise keep pieces of the previous one.
  skeleton->SetSlotsToSetupPose();
}

void LevelCompleteView::SetActiveSkeletalPreview(bool active) { SetOwnerActive(skeletonGraphic_.Get(), active); }
void LevelCompleteView::SetActiveSkinBackground(bool active) { SetObjectActive(skinBackground_.Get(), active); }
// Hiding the fill does not cancel a running bar, so its completion callback is still due.
void LevelCompleteView::SetActiveSkinFill(bool active) { SetOwnerActive(skinProgressFill_.Get(), active); }
void LevelCompleteView::SetActiveStage(bool active) { SetObjectActive(stageImg_.Get(), active); }

// The quoted names are the keys used by the template data, so renaming one here without the
// template breaks that link.
void LevelCompleteView::ReadFields(LevelCompleteView& view, engine::ComponentFields& fields) {
  view.currentCoinText_.Read(fields, "currentCoinText");
  view.homeBtn_.Read(fields, "homeBtn");
  view.replayBtn_.Read(fields, "replayBtn");
  view.nextLevelBtn_.Read(fields, "nextLevelBtn");
  view.claimCoinAdsBtn_.Read(fields, "claimCoinAdsBtn");
  view.skinBtn_.Read(fields, "skinBtn");
  view.mansionBtn_.Read(fields, "mansionBtn");
  view.skinPercentageText_.Read(fields, "skinPercentageText");
  view.coinAmountText_.Read(fields, "coinAmountText");
  view.claimAdCoinText_.Read(fields, "claimAdCoinText");
  view.multiplierText_.Read(fields, "multiplierText");
  view.skinProgressFill_.Read(fields, "skinProgressFill");
  fields.Read("skinBackground", view.skinBackground_);
  view.skinPreview_.Read(fields, "skinPreview");
  view.skeletonGraphic_.Read(fields, "skeletonGraphic");
  fields.Read("stageImg", view.stageImg_);
  fields.Read("coinIcon", view.coinIcon_);
  view.coinTransitionDefault_.Read(fields, "coinTransitionDefault");
  view.coinTransitionClaimAds_.Read(fields, "coinTransitionClaimAds");
  // Read differently from the rest because it names a template to spawn from, not an object
  // already in the view.
  ReadTemplateField(fields, "confettiPrefab", view.confettiPrefab_);
  fields.Read("confettiEffectRoot", view.confettiEffectRoot_);
  view.shake_.Read(fields, "shake");
  view.controlRaycaster_.Read(fields, "controlRaycaster");
}

} // namespace screens
