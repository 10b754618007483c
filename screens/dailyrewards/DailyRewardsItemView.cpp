/*
 * Runs the daily reward boxes: a base box with claim buttons, a skeleton animation and a gift
 * object that moves, and skin and coin boxes that add their own fields. A click invokes OnClaim
 * with a callback, and the claim's look changes only when the receiver runs that callback. The
 * timed routines are static and hold a reference to the box, which they check after each wait.
 * Tweens and click subscriptions gather in lists that OnDestroy empties. The skin box picks which
 * gift object the base code animates, so it must do so before calling the base.
 */
#include "screens/dailyrewards/DailyRewardsItemView.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/InvariantNumber.h"
#include "framework/utils/StringNumber.h"
#include "screens/common/Routines.h"
#include "screens/common/TweenHelper.h"
#include "screens/common/ViewParts.h"

namespace screens {
namespace {

constexpr float kPulseScale = 0.95f;
constexpr float kPulseSeconds = 1;
constexpr float kGiftSeconds = 1;
constexpr float kGiftBackSeconds = 0.3f;
constexpr float kClaimPause = 1.5f;
// The local height the gift sinks to while it shrinks to nothing.
constexpr float kGiftRestY = -77;

// Drops the returned tween, because StartRoutine takes only a task without a result.
engine::Task<void> AwaitId(engine::Tween tween) { co_await TweenHelper::RandomId(std::move(tween)); }

// The id is given on a later frame; the tween plays meanwhile.
void GiveId(const engine::Tween& tween) { StartRoutine(AwaitId(tween)); }

} // namespace

// ---------------------------------------------------------------- the base box

void DailyRewardsItemView::SetButton(const std::string& id, bool ads) {
  // The flag picks the button here and is kept so that SetActiveButtons picks the same one later.
  SetEvent(id, ads, ads ? buttonClaimAds_.Get() : buttonClaimNotAds_.Get());
  ads_ = ads;
}

// Makes the box claimable again under the given id, and points it at `button`. The click handler
// reads the id from the box when clicked, but `ads` is fixed at the time of subscribing.
void DailyRewardsItemView::SetEvent(const std::string& id, bool ads, engine::ui::Button* button) {
  id_ = id;
  btnSelected_ = button;
  isClaim_ = false;
  if (!button) return;
  engine::Ref<DailyRewardsItemView> self(this);
  listeners_.push_back(button->onClick.Subscribe([self, ads] {
    DailyRewardsItemView* box = self.Get();
    // Clicks do nothing once the reward is claimed or while nobody listens to OnClaim.
    if (!box || box->isClaim_ || box->OnClaim.Count() == 0) return;
    // `isClaim_` is set by the callback and not by the click, so if the receiver never calls back,
    // the box stays claimable.
    box->OnClaim.Invoke(box->id_, ads, [self] {
      if (DailyRewardsItemView* claimed = self.Get()) claimed->ClaimUIUpdate();
    });
  }));
}

// A box without a skeleton or animation state skips the animation, so callers needn't check. Track
// 0 carries the opening and closing, 1 the idle loop and 10 the claim.
void DailyRewardsItemView::PlayBox(int track, const char* animation, bool loop) {
  engine::skeleton::SkeletonGraphic* box = boxSkeleton_.Get();
  engine::skeleton::AnimationState* state = box ? box->GetAnimationState() : nullptr;
  if (state) state->SetAnimation(track, animation, loop);
}

// Moves and scales the gift together over the same time. Without a gift object it answers an empty
// handle.
engine::Tween DailyRewardsItemView::GiftTo(engine::Vec3 position, float scale, float seconds) {
  engine::GameObject* gift = objectsGift_.Get();
  if (!gift) return {};
  engine::Tween move = engine::DOLocalMove(gift->GetTransform(), position, seconds);
  engine::Tween grow = engine::DOScale(gift->GetTransform(), engine::Vec3{scale, scale, scale}, seconds);
  move.SetTarget(gift);
  grow.SetTarget(gift);
  GiveId(move);
  GiveId(grow);
  engine::Sequence together = engine::Sequence::Create();
  together.Join(move).Join(grow).SetTarget(gift);
  // Kept so that OnDestroy can stop it along with the box.
  tweens_.push_back(together);
  return together;
}

engine::Task<void> DailyRewardsItemView::Initialized(std::string, bool, float startDelayTimeShowGift) {
  // The base box needs only the delay. A reference is passed on, not `this`, because the routine
  // outlives this call and the box may be destroyed during a wait.
  return Appearance(engine::Ref<DailyRewardsItemView>(this), startDelayTimeShowGift);
}

engine::Task<void> DailyRewardsItemView::Appearance(engine::Ref<DailyRewardsItemView> self, float delay) {
  if (!self) co_return;
  // Taken before any tween moves the gift, since the claim later sends it back to this place.
  if (engine::GameObject* gift = self->objectsGift_.Get())
    self->positionObjectGiftDefault_ = gift->GetTransform()->LocalPosition();
  self->PlayBox(0, "XuatHien_Hop_Mo", false);
  // Converts seconds to milliseconds: a delay of 0.5 waits 500.
  co_await engine::Delay(static_cast<double>(delay) * 1000.0);
  if (!self) co_return;
  // The gift rises for 1 s and then rests for about 0.57 s, as the next step comes after 1567 ms.
  self->GiftTo({0, 0, 0}, 1, kGiftSeconds);
  co_await engine::Delay(1567);
  if (!self) co_return;
  self->PlayBox(0, "Idle_Hop_Mo_FX", true);
  // Sinks and shrinks to scale 0 over 1 s, the same length as the wait below, so the box closes
  // once the gift is gone.
  self->GiftTo({0, kGiftRestY, 0}, 0, kGiftSeconds);
  co_await engine::Delay(1000);
  if (!self) co_return;
  self->PlayBox(0, "Dong_Hop", false);
  co_await engine::Delay(1067);
  if (!self) co_return;
  // Starts 1567 + 1000 + 1067 = 3634 ms after the opening delay.
  self->PlayBox(1, "Idle", true);
}

void DailyRewardsItemView::ClaimUIUpdate() {
  // Set first, so that further clicks are refused from here on.
  isClaim_ = true;
  PlayBox(10, "LuckyGift", false);
  if (engine::GameObject* gift = objectsGift_.Get()) {
    engine::Transform* t = gift->GetTransform();
    engine::Tween out = engine::DOLocalMove(t, engine::Vec3{}, kGiftSeconds);
    engine::Tween back = engine::DOLocalMove(t, positionObjectGiftDefault_, kGiftBackSeconds);
    engine::Tween grow = engine::DOScale(t, engine::Vec3::One(), kGiftSeconds);
    engine::Sequence travel = engine::Sequence::Create();
    travel.Append(out).Append(back);
    engine::Sequence claim = engine::Sequence::Create();
    // Join ties the growth to the step appended just before it, so both start after the 1.5 s
    // pause. The travel takes 1 + 0.3 s, which makes the whole claim 2.8 s; the growth ends with
    // the outward move.
    claim.AppendInterval(kClaimPause).Append(travel).Join(grow).SetTarget(gift);
    tweens_.push_back(claim);
  }
  SetOwnerActive(buttonClaimNotAds_.Get(), false);
  SetOwnerActive(buttonClaimAds_.Get(), false);
}

engine::Task<void> DailyRewardsItemView::SetActiveButtons(bool active) {
  engine::ui::Button* button = nullptr;
  // A mark-free box uses the button without ads whatever `ads_` says, and `active` has no effect
  // on it here.
  if (markFree_) {
    // MakeMarkFree shows it.
    button = buttonClaimNotAds_.Get();
  } else {
    button = ads_ ? buttonClaimAds_.Get() : buttonClaimNotAds_.Get();
    SetOwnerActive(button, active);
  }
  btnSelected_ = button;
  return Pulse(engine::Ref<DailyRewardsItemView>(this), engine::Ref<engine::ui::Button>(button));
}

engine::Task<void> DailyRewardsItemView::Pulse(engine::Ref<DailyRewardsItemView> self,
                                               engine::Ref<engine::ui::Button> button) {
  if (!self || !button) co_return;
  engine::Tween pulse =
      engine::DOScale(button->GetTransform(), engine::Vec3{kPulseScale, kPulseScale, 0}, kPulseSeconds);
  // Shrinks to 0.95 in 1 s and back in the next, without end, so it has to be stopped by a kill.
  pulse.SetLoops(-1, engine::LoopType::Yoyo).SetTarget(button->Owner());
  self->tweens_.push_back(pulse);
  // Waits for the id only; the task completes while the pulse goes on.
  co_await TweenHelper::RandomId(pulse);
}

void DailyRewardsItemView::SetActiveSingleBox(bool active) { SetOwnerActive(boxSkeleton_.Get(), active); }

void DailyRewardsItemView::MakeMarkFree() {
  // Applies to mark-free boxes alone: swaps the ads button for the free one, touching a button
  // only if its state differs.
  if (!markFree_) return;
  if (engine::ui::Button* video = buttonClaimAds_.Get(); video && video->Owner()->ActiveSelf())
    video->Owner()->SetActive(false);
  if (engine::ui::Button* free = buttonClaimNotAds_.Get(); free && !free->Owner()->ActiveSelf())
    free->Owner()->SetActive(true);
}

void DailyRewardsItemView::PlayAnimIdle() { PlayBox(1, "Idle", true); }

void DailyRewardsItemView::SetPositionGiftDefault() {
  // ClaimUIUpdate returns the gift to this position, so it must be recorded again whenever another
  // gift object is chosen.
  if (engine::GameObject* gift = objectsGift_.Get()) positionObjectGiftDefault_ = gift->GetTransform()->LocalPosition();
}

void DailyRewardsItemView::UpdateItemViewFirstClaim(const game::DailyRewardsRuntime& reward) {
  // After the free claim a mark-free box offers the ads button instead. SetEvent clears the
  // claimed state, so the box can be claimed a second time.
  if (!markFree_) return;
  SetOwnerActive(buttonClaimNotAds_.Get(), false);
  SetOwnerActive(buttonClaimAds_.Get(), true);
  SetEvent(reward.Id, true, buttonClaimAds_.Get());
}

void DailyRewardsItemView::OnDestroy() {
  // The pulse loops endlessly and others may still be under way, so each one is killed before its
  // handle is dropped.
  for (const engine::Tween& tween : tweens_)
    tween.Kill();
  tweens_.clear();
  listeners_.clear();
}

void DailyRewardsItemView::ReadBaseFields(DailyRewardsItemView& box, engine::ComponentFields& fields) {
  // Both box kinds call this from their own ReadFields. The gift's key starts with a capital,
  // unlike the others, and must be written so.
  box.boxSkeleton_.Read(fields, "boxSkeleton");
  box.giftSkeleton_.Read(fields, "giftSkeleton");
  box.buttonClaimNotAds_.Read(fields, "buttonClaimNotAds");
  box.buttonClaimAds_.Read(fields, "buttonClaimAds");
  fields.Read("ObjectsGift", box.objectsGift_);
}

// ---------------------------------------------------------------- the skin box

void DailyRewardsSkinView::Start() {
  // Hidden until the claim.
  if (engine::ui::Image* image = skin_.Get()) image->SetEnabled(false);
}

void DailyRewardsSkinView::SetSkin(bool markFree) {
  if (engine::ui::Image* image = skin_.Get()) {
    // The size is taken from the current sprite, so SetSpriteSkin has to come before SetSkin.
    image->SetNativeSize();
    if (engine::ui::RectTransform* rect = image->GetRectTransform()) {
      rect->SetAnchorMin({0.5f, 0.5f});
      rect->SetAnchorMax({0.5f, 0.5f});
      rect->SetAnchoredPosition({0, 0});
    }
    image->GetTransform()->SetLocalScale({scaleSkin_, scaleSkin_, 0});
  }
  SetMarkFree(markFree);
}

void DailyRewardsSkinView::SetCoin(int amount) {
  // Written without a prefix because Initialized parses this text back into a number.
  SetText(cointText_.Get(), framework::StringNumber::IntToText(amount));
}

void DailyRewardsSkinView::SetSpriteSkin(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::ui::Image* image = skin_.Get()) image->SetSprite(std::move(sprite));
}

engine::Task<void> DailyRewardsSkinView::Initialized(std::string id, bool ads, float startDelayTimeShowGift) {
  int figure = 0;
  engine::ui::Text* coin = cointText_.Get();
  // A mark-free box shows the coin gift when its coin text is a number other than zero: "250"
  // picks it, while "0" or unreadable text keeps the gift as it was. SetCoin and SetSkin must
  // therefore come before this, and the choice before the base routine records the gift's
  // position.
  if (MarkFree() && coin && framework::InvariantNumber::TryParse(coin->GetText(), figure) && figure != 0)
    SetObjectsGift(objectGiftCoin_.Get());
  return DailyRewardsItemView::Initialized(std::move(id), ads, startDelayTimeShowGift);
}

void DailyRewardsSkinView::ClaimUIUpdate() {
  if (MarkFree()) {
    // The claim shows the skin, so the gift is switched and its position recorded before the base
    // call builds tweens from both.
    SetObjectsGift(objectGiftSkin_.Get());
    SetPositionGiftDefault();
  }
  DailyRewardsItemView::ClaimUIUpdate();
  SetOwnerActive(GiftSkeleton(), false);
  // Start disabled this image; the claim is what reveals the skin.
  if (engine::ui::Image* image = skin_.Get()) image->SetEnabled(true);
}

void DailyRewardsSkinView::ReadFields(DailyRewardsSkinView& box, engine::ComponentFields& fields) {
  ReadBaseFields(box, fields);
  box.skin_.Read(fields, "skin");
  fields.Read("scaleSkin", box.scaleSkin_);
  fields.Read("ObjectGiftCoin", box.objectGiftCoin_);
  fields.Read("ObjectGiftSkin", box.objectGiftSkin_);
  box.cointText_.Read(fields, "cointText");
}

// ---------------------------------------------------------------- the coin box

void DailyRewardsCoinView::SetCoin(int amount, bool markFree) {
  // The figure is shown as a multiplier, so an amount of 50 reads "x50".
  SetText(cointText_.Get(), "x" + framework::StringNumber::IntToText(amount));
  SetMarkFree(markFree);
}

void DailyRewardsCoinView::ReadFields(DailyRewardsCoinView& box, engine::ComponentFields& fields) {
  ReadBaseFields(box, fields);
  box.cointText_.Read(fields, "cointText");
}

} // namespace screens
