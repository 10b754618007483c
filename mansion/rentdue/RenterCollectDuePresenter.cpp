/*
 * Runs one rent visit from show to clean-up. OnShow resets the visit's flags, points the camera at
 * the room, spawns the two characters and shows the rent. From there a claim goes through the
 * rewarded gate to RewardHandler, which pays the gold, while a decline pays nothing; both end in
 * StartHideSequence. The flags showRewardAd_, paid_ and hiding_ keep a visit to one accepted
 * reward and one closing. The closing is a timed routine that hides the screen, opens the mansion,
 * returns the camera and then gives the characters back to the pool.
 */
#include "mansion/rentdue/RenterCollectDuePresenter.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/templates/Templates.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "framework/services/IGameplayCamera.h"
#include "framework/utils/StringNumber.h"
#include "game/context/GameContext.h"
#include "mansion/residents/ResidentStates.h"
#include "mansion/screen/MansionPresenter.h"
#include "screens/common/ResourcePresenter.h"
#include "screens/common/Routines.h"
#include "screens/levelcomplete/ResultScreenParts.h"
#include "services/analytics/FeatureRecords.h"

namespace mansion {

RenterCollectDuePresenter::RenterCollectDuePresenter(framework::BaseScenePresenter<>& scenePresenter,
                                                     engine::Transform* transform,
                                                     game::CurrencyRepository& currencyRepository,
                                                     services::IAdAdapter& ads, game::RenterManager& renterManager,
                                                     const game::IConfigRepository& configRepository,
                                                     framework::DialogManager* dialogManager,
                                                     std::shared_ptr<services::IAnalyticTracker> tracker)
    : BaseViewPresenter(scenePresenter, transform), currencyRepository_(currencyRepository), ads_(ads),
      renterManager_(renterManager), configRepository_(configRepository), dialogManager_(dialogManager),
      tracker_(std::move(tracker)), gate_(ads, dialogManager) {}

std::shared_ptr<RenterCollectDuePresenter>
RenterCollectDuePresenter::Create(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                                  game::GameContext& context) {
  return std::make_shared<RenterCollectDuePresenter>(scenePresenter, transform, context.CurrencyRepo(), context.Ads(),
                                                     context.RenterManager(), context.ConfigRepository(),
                                                     context.DialogManager(), context.Tracker());
}

void RenterCollectDuePresenter::AddViews() {
  screens::EnsureViewTemplate<RenterCollectDueView>(GetTransform(), kViewTemplate);
  view_ = AddView<RenterCollectDueView>(true);
  RenterCollectDueView* view = view_.Get();
  if (!view) return;
  subscriptions_.push_back(view->OnClickNoThanks.Subscribe([this] { DeclineHandler(); }));
  subscriptions_.push_back(view->OnClickClaimAds.Subscribe([this] { CollectHandler(); }));
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  // HasViewPresenter is asked before each GetViewPresenter, since both the resource bar and the
  // mansion screen are optional in a scene. Without a resource presenter the coin flight gets no
  // target from here.
  if (scenePresenter && scenePresenter->HasViewPresenter<screens::ResourcePresenter>()) {
    view->SetTargetCoinTrasition(scenePresenter->GetViewPresenter<screens::ResourcePresenter>()->GetCoinGameObject());
  }
  // The mansion's camera point, when the mansion screen is there to follow it.
  if (scenePresenter && scenePresenter->HasViewPresenter<MansionPresenter>()) {
    // The null camera argument keeps the camera the view already has; just the centre point is
    // replaced.
    if (MansionView* mansion = scenePresenter->GetViewPresenter<MansionPresenter>()->View())
      view->SetCameraObjects(nullptr, mansion->CameraCenter());
  }
}

// A missing gold record counts as zero, so the payment code can read the balance without checks of
// its own.
int RenterCollectDuePresenter::GoldTotal() const {
  const game::Currency* gold = currencyRepository_.GetCurrency(game::CurrencyType::Gold);
  return gold ? gold->TotalAmount() : 0;
}

// The presenter can be shown more than once, so the flags of the last visit are cleared first; a
// leftover hiding_ would stop the new visit from ever closing.
void RenterCollectDuePresenter::OnShow() {
  showRewardAd_ = false;
  paid_ = false;
  hiding_ = false;
  if (auto camera = framework::ServiceLocator::GetService<framework::IGameplayCamera>()) camera->Zoom(kShowZoom, 0);
  RenterCollectDueView* view = view_.Get();
  if (!view) return;
  view->SetUpCameraPosition();
  gate_.Listen([this](const services::RewardData&) { RewardHandler(); });
  ownerActor_ = view->AddOwner(engine::Templates::Load(kOwnerTemplate));
  const game::Renter* due = renterManager_.GetNextDueRenter();
  // With no renter due this stays empty, and CollectHandler then refuses to ask for a video even
  // if it is called directly.
  renterActor_ = due ? view->AddRenter(*due) : nullptr;
  if (!due) {
    // Nobody lives in an unlocked room: nothing to collect, only the decline.
    engine::Log::Warning("Rent due: no renter to collect from");
    view->SetActiveClaimButton(false);
  }
  auto rent = configRepository_.GetValue(game::ConfigKey::RenterDue);
  // A missing config value gives a rent of 0. The amount is stored here and reused by
  // RewardHandler, so the player is paid the figure that was shown.
  rewardCoin_ = rent ? rent->Int() : 0;
  view->SetCoinCollectDue(rewardCoin_);
  framework::EventBus::Broadcast(framework::EventKey::StartFlow, kFlow);
}

// Hide comes a second after a decline, so a reward that lands within that second is still heard
// and paid; after this call the gate no longer listens.
void RenterCollectDuePresenter::OnHide() { gate_.StopListening(); }

void RenterCollectDuePresenter::CollectHandler() {
  if (showRewardAd_ || !renterActor_) return; // one video per visit
  RenterCollectDueView* view = view_.Get();
  // The flag is set in the gate's callback and not here, so a request for which the gate never
  // runs the callback leaves the claim button usable for another try.
  static_cast<void>(gate_.Request(kRewardId, kPlacement, [this, view] {
    showRewardAd_ = true;
    if (view) view->SetActiveClaimButton(false);
  }));
}

void RenterCollectDuePresenter::RewardHandler() {
  // A reward counts just once, and only after CollectHandler's callback has run. A second reward
  // in the same visit finds paid_ set and stops here, before any gold is added.
  if (!showRewardAd_ || paid_) {
    engine::Log::Warning("Rent due: a reward with no rent video pending is ignored");
    return;
  }
  paid_ = true;
  RenterCollectDueView* view = view_.Get();
  if (view) view->PlayCoinEffect();
  // The balance is read on both sides of the payment because the counter needs both ends: readings
  // of 100 and 150 make it count from 100 to 150 over one second. The analytics event also takes
  // the later reading, so it must stay below the Source call.
  const int before = GoldTotal();
  currencyRepository_.Source(game::CurrencyType::Gold, static_cast<float>(rewardCoin_), true);
  const int after = GoldTotal();
  if (tracker_) {
    tracker_->LogEvent(services::Feature_COIN_SOURCE(framework::StringNumber::IntToText(after),
                                                     framework::StringNumber::IntToText(rewardCoin_),
                                                     services::CoinSourceTrigger::renter_due));
  }
  if (RenterActor* renter = renterActor_.Get()) renter->ChangeState<PayRentDueState>();
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  if (scenePresenter && scenePresenter->HasViewPresenter<screens::ResourcePresenter>()) {
    scenePresenter->GetViewPresenter<screens::ResourcePresenter>()->TweenCoinTo(before, after, kCoinCountSeconds);
  }
  StartHideSequence();
}

void RenterCollectDuePresenter::DeclineHandler() {
  if (RenterCollectDueView* view = view_.Get()) view->SetActiveClaimButton(false);
  StartHideSequence();
}

void RenterCollectDuePresenter::StartHideSequence() {
  // One closing per visit: a second press, or a rent paid after a decline, does not close twice.
  if (hiding_) return;
  hiding_ = true;
  // The routine gets a weak pointer, so the waiting does not keep the presenter alive.
  screens::StartRoutine(HideSequence(weak_from_this()));
}

// The steps fall at 1000 ms (hide, open the mansion), 1500 ms (camera back) and 2000 ms (despawn),
// because each delay starts when the previous step is done. The presenter is locked again after
// each wait and released before the next, and the routine ends early if it has gone.
engine::Task<void> RenterCollectDuePresenter::HideSequence(std::weak_ptr<framework::BaseViewPresenter<>> weak) {
  co_await engine::Delay(kHideDelayMs);
  if (auto self = std::static_pointer_cast<RenterCollectDuePresenter>(weak.lock())) {
    self->Hide();
    self->ShowMansion();
  } else {
    co_return;
  }
  co_await engine::Delay(kCameraBackDelayMs);
  if (auto self = std::static_pointer_cast<RenterCollectDuePresenter>(weak.lock())) {
    if (RenterCollectDueView* view = self->View()) view->ResetCameraPosition();
  } else {
    co_return;
  }
  co_await engine::Delay(kDespawnDelayMs);
  if (auto self = std::static_pointer_cast<RenterCollectDuePresenter>(weak.lock())) self->Despawn();
}

void RenterCollectDuePresenter::ShowMansion() {
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  if (!scenePresenter || !scenePresenter->HasViewPresenter<MansionPresenter>()) return;
  auto mansion = scenePresenter->GetViewPresenter<MansionPresenter>();
  // The buttons are set before the mansion is shown, so it opens with the home button off and the
  // next-level button on.
  mansion->SetActiveHomeButton(false);
  if (MansionView* view = mansion->View()) view->SetActiveNextLevelButton(true);
  mansion->Show();
}

void RenterCollectDuePresenter::Despawn() {
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  // Cleared as they go, so nothing is handed back twice.
  if (actors::Actor* owner = ownerActor_.Get(); owner && pool) pool->Despawn(owner->Owner());
  ownerActor_ = {};
  if (RenterActor* renter = renterActor_.Get(); renter && pool) pool->Despawn(renter->Owner());
  renterActor_ = {};
}

} // namespace mansion
