/*
 * Passes the player's choices on as events and plays the opening of the gift box.
 * StartGiftOpenAnimation sets off the burst, the content's tweens and the skeleton animation
 * together, but only the skeleton animation decides when completion is reported. The presenter
 * switches the panels around it. OnDestroy stops the tweens and drops the completion handler,
 * since both refer to this view or its objects.
 */
#include "screens/luckygift/LuckyGiftView.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/tween/TransformTweens.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "framework/utils/StringNumber.h"
#include "screens/common/Routines.h"
#include "screens/common/ViewParts.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {
namespace {

constexpr double kBurstDelayMs = 600;
// Serves as both delay and duration: the content waits 0.9 s, then grows and rises until 1.8 s.
// The burst comes earlier, at 0.6 s.
constexpr float kRiseSeconds = 0.9f;

// Parameters are taken by value because the coroutine outlives the call that starts it. The root
// is looked up again after the wait, and no burst is spawned if it has gone.
engine::Task<void> BurstLater(engine::TemplateRef burst, engine::Ref<engine::GameObject> root) {
  co_await engine::Delay(kBurstDelayMs);
  if (engine::GameObject* at = root.Get()) SpawnEffectAt(burst, at->GetTransform());
}

} // namespace

void LuckyGiftView::Initialize() {
  if (Initialized()) return;
  BaseView::Initialize();
  if (engine::ui::Button* keep = btnKeepIt_.Get())
    subscriptions_.push_back(keep->onClick.Subscribe([this] { OnKeepIt.Invoke(); }));
  if (engine::ui::Button* lose = btnLoseIt_.Get())
    subscriptions_.push_back(lose->onClick.Subscribe([this] { OnLostIt.Invoke(); }));
  // Every box raises the same event without saying which was pressed, as the gift is drawn only
  // afterwards.
  for (GiftView* gift : Gifts()) {
    gift->Bind();
    subscriptions_.push_back(gift->OnClick.Subscribe([this] { OnSelectGift.Invoke(); }));
  }
  // One instance is enough to prepare, since each opening spawns a single burst.
  if (auto pool = framework::ServiceLocator::GetService<framework::IPoolService>(); pool && burstTemplate_)
    pool->Preload(burstTemplate_, 1);
}

// Entries whose object has gone or holds no GiftView are left out, so an index here need not match
// one in `gifts_`.
std::vector<GiftView*> LuckyGiftView::Gifts() const {
  std::vector<GiftView*> gifts;
  for (const auto& object : gifts_) {
    if (engine::GameObject* live = object.Get()) {
      if (auto* gift = live->GetComponent<GiftView>()) gifts.push_back(gift);
    }
  }
  return gifts;
}

void LuckyGiftView::SetActivePanelSelect(bool active) { SetObjectActive(panelSelect_.Get(), active); }
void LuckyGiftView::SetActiveOpenPanel(bool active) { SetObjectActive(panelOpen_.Get(), active); }
void LuckyGiftView::SetActivePanelKeep(bool active) { SetObjectActive(panelKeep_.Get(), active); }
// Switches only the image component, unlike its neighbours, which switch whole objects.
void LuckyGiftView::SetActiveContentImage(bool active) {
  if (engine::ui::Image* image = contentImage_.Get()) image->SetEnabled(active);
}
void LuckyGiftView::SetActiveCoinGroup(bool active) { SetObjectActive(coinAmountGroup_.Get(), active); }
void LuckyGiftView::SetCoinAmountText(int amount) {
  SetText(coinAmountText_.Get(), framework::StringNumber::IntToText(amount));
}

// `completed` runs at most once: straight away when there is no animation to play, otherwise when
// the track completes. If the view is destroyed first, it does not run.
void LuckyGiftView::StartGiftOpenAnimation(std::shared_ptr<engine::Sprite> picture, std::function<void()> completed) {
  if (engine::ui::Image* image = contentImage_.Get()) {
    image->SetSprite(std::move(picture));
    // The native size comes from the sprite, so the sprite has to be set first.
    image->SetNativeSize();
  }
  StartRoutine(BurstLater(burstTemplate_, starExplosionRoot_));
  engine::GameObject* content = boxContentRoot_.Get();
  engine::GameObject* target = targetOpenGift_.Get();
  if (content) {
    engine::Transform* t = content->GetTransform();
    engine::Tween grow = engine::DOScale(t, engine::Vec3::One(), kRiseSeconds);
    grow.SetDelay(kRiseSeconds).SetTarget(content);
    tweens_.push_back(grow);
    // Without a target the content still grows, but stays where it is.
    if (target) {
      engine::Tween rise = engine::DOLocalMove(t, target->GetTransform()->LocalPosition(), kRiseSeconds);
      rise.SetDelay(kRiseSeconds).SetTarget(content);
      tweens_.push_back(rise);
    }
  }
  engine::skeleton::SkeletonGraphic* box = giftBoxSkeleton_.Get();
  engine::skeleton::AnimationState* state = box ? box->GetAnimationState() : nullptr;
  // Played without looping, so the entry's completion means that the box has finished opening.
  std::shared_ptr<engine::skeleton::TrackEntry> entry = state ? state->SetAnimation(0, "LuckyGift", false) : nullptr;
  if (!entry) {
    // Nothing to play: the gift is open at once.
    if (completed) completed();
    return;
  }
  openComplete_ = entry->OnComplete.Subscribe([this, completed = std::move(completed)](engine::skeleton::TrackEntry&) {
    // Once: the handler goes before the completion runs.
    std::function<void()> done = completed;
    // The reset may free this lambda along with its captured `completed`, so the local copy is
    // made first and nothing captured is used afterwards.
    openComplete_.Reset();
    if (done) done();
  });
}

void LuckyGiftView::OnDestroy() {
  for (const engine::Tween& tween : tweens_)
    tween.Kill();
  openComplete_.Reset();
  BaseView::OnDestroy();
}

void LuckyGiftView::ReadFields(LuckyGiftView& view, engine::ComponentFields& fields) {
  ReadObjects(fields, "gifts", view.gifts_);
  fields.Read("panelSelect", view.panelSelect_);
  fields.Read("panelOpen", view.panelOpen_);
  fields.Read("panelKeep", view.panelKeep_);
  view.btnKeepIt_.Read(fields, "btnKeepIt");
  view.btnLoseIt_.Read(fields, "btnLoseIt");
  view.giftBoxSkeleton_.Read(fields, "giftBoxSkeleton");
  fields.Read("boxContentRoot", view.boxContentRoot_);
  view.contentImage_.Read(fields, "contentImage");
  fields.Read("targetOpenGift", view.targetOpenGift_);
  fields.Read("coinAmountGroup", view.coinAmountGroup_);
  view.coinAmountText_.Read(fields, "coinAmountText");
  // With no burst template the preload is skipped and SpawnEffectAt returns null, so the box opens
  // without a burst.
  ReadTemplateField(fields, "burstTemplate", view.burstTemplate_);
  fields.Read("starExplosionRoot", view.starExplosionRoot_);
}

} // namespace screens
