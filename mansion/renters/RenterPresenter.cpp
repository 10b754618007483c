/*
 * Runs the offer screen from the draw of renters to the hand-over of the one taken. OnShow resets
 * the per-showing state and has GenerateOffers fill the view. A press reaches ClaimHandler, and a
 * video offer goes on through the gate and RewardHandler before both kinds end in Claim, which
 * houses the renter, pays the gold and starts HandOverLater. claiming_ blocks further presses from
 * a successful Claim until the next OnShow, and rentRoomId_ carries the chosen room from
 * ClaimHandler to the record made in ShowNewRenterView.
 */
#include "mansion/renters/RenterPresenter.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/assets/cache/SpriteRepository.h"
#include "framework/utils/StringNumber.h"
#include "game/context/GameContext.h"
#include "game/scenes/SceneRoutes.h"
#include "mansion/acceptance/HomeAcceptNewRenterPresenter.h"
#include "mansion/scene/MansionScene.h"
#include "mansion/scene/MansionSceneMemory.h"
#include "mansion/screen/MansionPresenter.h"
#include "screens/common/Routines.h"
#include "screens/home/HomePresenter.h"
#include "screens/levelcomplete/ResultScreenParts.h"
#include "services/analytics/FeatureRecords.h"

namespace mansion {
namespace {

// The id is taken by value because the coroutine outlives the call that starts it, and the weak
// pointer keeps the wait from holding the presenter alive. The 600 ms wait outlasts the 0.5 s
// count-up, so SetCurrentCoin settles the text on the final total.
engine::Task<void> HandOverLater(std::weak_ptr<framework::BaseViewPresenter<>> weak, std::string renterId, int end,
                                 double ms) {
  co_await engine::Delay(ms);
  auto self = std::static_pointer_cast<RenterPresenter>(weak.lock());
  if (!self) co_return;
  if (RenterView* view = self->View()) view->SetCurrentCoin(end);
  self->ShowNewRenterView(renterId);
}

} // namespace

RenterPresenter::RenterPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                                 game::CurrencyRepository& currencyRepository,
                                 const game::RenterRepository& renterRepository, services::IAdAdapter& ads,
                                 game::RenterManager& renterManager, framework::DialogManager* dialogManager,
                                 game::LevelProgression& levelProgression, game::PlayerData& playerData,
                                 std::shared_ptr<services::IAnalyticTracker> tracker,
                                 framework::SpriteRepository* spriteRepository)
    : BaseViewPresenter(scenePresenter, transform), currencyRepository_(currencyRepository),
      renterRepository_(renterRepository), ads_(ads), renterManager_(renterManager), dialogManager_(dialogManager),
      levelProgression_(levelProgression), playerData_(playerData), tracker_(std::move(tracker)),
      spriteRepository_(spriteRepository), gate_(ads, dialogManager) {
  BuildViewsOnFirstUse();
}

std::shared_ptr<RenterPresenter> RenterPresenter::Create(framework::BaseScenePresenter<>& scenePresenter,
                                                         engine::Transform* transform, game::GameContext& context) {
  // Shared ownership is required: Claim passes weak_from_this() to the delayed hand-over, which
  // could not lock a presenter held any other way.
  return std::make_shared<RenterPresenter>(scenePresenter, transform, context.CurrencyRepo(), context.RenterRepo(),
                                           context.Ads(), context.RenterManager(), context.DialogManager(),
                                           context.LevelProgression(), context.PlayerData(), context.Tracker(),
                                           context.SpriteRepository());
}

void RenterPresenter::AddViews() {
  screens::EnsureViewTemplate<RenterView>(GetTransform(), kViewTemplate);
  renterView_ = AddView<RenterView>(true);
  RenterView* view = renterView_.Get();
  if (!view) return;
  subscriptions_.push_back(view->OnClickClaim.Subscribe([this](const RenterOffer& offer) { ClaimHandler(offer); }));
  subscriptions_.push_back(view->OnClickNoThanks.Subscribe([this] { NoThanksHandler(); }));
}

int RenterPresenter::GoldTotal() const {
  const game::Currency* gold = currencyRepository_.GetCurrency(game::CurrencyType::Gold);
  return gold ? gold->TotalAmount() : 0;
}

void RenterPresenter::OnShow() {
  claiming_ = false;
  pendingVideo_.reset();
  gate_.Listen([this](const services::RewardData&) { RewardHandler(); });
  RenterView* view = renterView_.Get();
  if (!view) return;
  view->SetCurrentCoin(GoldTotal());
  if (renterManager_.HasAvailableRoom()) {
    view->ToggleRenter(true);
    view->ToggleRenterFull(false);
    view->SetActiveNothankRenterView(true);
    GenerateOffers(kOfferCount);
  }
  // One test covers two cases: with no free room GenerateOffers was not called and offers_ is
  // still empty, and with a room but no free renter the draw came out empty, so the panel switched
  // on above goes off again.
  if (offers_.empty()) {
    // No room, or nobody left to take one.
    view->ToggleRenter(false);
    view->ToggleRenterFull(true);
  }
  framework::EventBus::Broadcast(framework::EventKey::StartFlow, kFlow);
}

void RenterPresenter::OnHide() {
  if (RenterView* view = renterView_.Get()) {
    view->ClearOfferViews();
    view->HideAll();
  }
  offers_.clear();
  gate_.StopListening();
  pendingVideo_.reset();
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  if (scenePresenter && scenePresenter->HasViewPresenter<screens::HomePresenter>()) {
    scenePresenter->GetViewPresenter<screens::HomePresenter>()->Show();
  }
}

void RenterPresenter::GenerateOffers(int countOption) {
  offers_.clear();
  std::vector<game::RenterRepository::Row> rows = renterRepository_.Renters();
  int housed = 0;
  // Every renter housed in any room, locked or not, stays out of the draw.
  for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
    // Walking from the end lets erase shift only rows already checked. Null rows go too, so the
    // draw can use each row unchecked, but they do not count as housed.
    const auto& row = rows[static_cast<std::size_t>(i)];
    if (!row || renterManager_.IsHoused(row->Id())) {
      if (row) ++housed;
      rows.erase(rows.begin() + i);
    }
  }
  // Only whole groups of three raise the payout: with 7 renters housed, 7 / 3 floors to tier 2, so
  // the coin offer pays 100 + 50 * 2 = 200; with 2 housed it stays at 100.
  const int tier = static_cast<int>(std::floor(static_cast<float>(housed) / 3.0f));
  const int count = std::min(countOption, static_cast<int>(rows.size()));
  for (int drawn = 0; drawn < count; ++drawn) {
    const int index = engine::Random::Range(0, static_cast<int>(rows.size()));
    const auto row = rows[static_cast<std::size_t>(index)];
    rows.erase(rows.begin() + index);
    const bool video = drawn == 0;
    const int coin = video ? kVideoCoin : kCoinBase + kCoinPerTier * tier;
    offers_.emplace_back(row->Id(), video, coin, GetLocalizedString(row->DialogId()), row->Name(),
                         spriteRepository_ ? spriteRepository_->GetRenterIcon(row->ResourcePath()) : nullptr);
  }
  if (RenterView* view = renterView_.Get()) view->AddOffers(offers_);
}

void RenterPresenter::ClaimHandler(const RenterOffer& offer) {
  if (claiming_) return; // one claim per showing
  game::RentRoom* room = nullptr;
  // The room is picked first, so no video is asked for when nothing is free. Claim looks it up
  // again by id, since it may have filled before the reward arrives.
  if (!renterManager_.TryGetNextAvailableRoom(room)) return;
  rentRoomId_ = room->Id();
  if (!offer.IsAds) {
    Claim(offer);
    return;
  }
  // The offer is copied into the callback because the reference need not last until the callback
  // runs.
  static_cast<void>(gate_.Request(kRewardId, kPlacement, [this, offer] { pendingVideo_ = offer; }));
}

void RenterPresenter::RewardHandler() {
  if (claiming_ || !pendingVideo_) {
    engine::Log::Warning("Renter offer: a reward with no renter video pending is ignored");
    return;
  }
  // Moved out and reset before Claim, so a second reward for the same video finds nothing pending
  // and Claim holds no reference into the emptied optional.
  RenterOffer offer = std::move(*pendingVideo_);
  pendingVideo_.reset();
  Claim(offer);
}

void RenterPresenter::Claim(const RenterOffer& offer) {
  game::RentRoom* room = renterManager_.GetRoom(rentRoomId_);
  const auto row = renterRepository_.Get(offer.Id);
  // These checks come before claiming_ is set, so a refused claim changes nothing and the player
  // can still pick or decline.
  if (!room || !room->IsUnlocked() || room->Full() || !row) {
    engine::Log::Error("Renter offer: no room or no renter row for " + offer.Id);
    return;
  }
  if (renterManager_.IsHoused(offer.Id)) {
    engine::Log::Error("Renter offer: " + offer.Id + " is housed already");
    return;
  }
  claiming_ = true;
  RenterView* view = renterView_.Get();
  if (view) {
    // RenterView sets LastOptionView before it raises OnClickClaim, so this is the option pressed
    // last.
    if (RenterOptionView* option = view->LastOptionView.Get()) option->PlayCoinEffect();
  }
  room->AddRenter(game::Renter(row));

  // The totals are read on both sides of the payment so the count-up matches the repository: 1000
  // gold and a 400 coin offer count from 1000 to 1400.
  const int before = GoldTotal();
  currencyRepository_.Source(game::CurrencyType::Gold, static_cast<float>(offer.Coin), true);
  const int end = GoldTotal();
  if (tracker_) {
    tracker_->LogEvent(services::Feature_COIN_SOURCE(framework::StringNumber::IntToText(end),
                                                     framework::StringNumber::IntToText(offer.Coin),
                                                     services::CoinSourceTrigger::new_renter));
  }
  if (view) view->TweenCoinTo(before, end, kCoinCountSeconds);
  screens::StartRoutine(HandOverLater(weak_from_this(), offer.Id, end, kHandOverDelayMs));
}

bool RenterPresenter::InMenuScene() const {
  framework::BaseContext* context = Context();
  const auto menu = game::SceneRoutes::Menu();
  // This is an exact type match: a class derived from the menu controller would not count. A null
  // context or an unset route gives false, which callers treat as being over a level.
  return context && menu && std::type_index(typeid(context->CurrentSceneController())) == *menu;
}

void RenterPresenter::NoThanksHandler() {
  // During the pause before the hand-over, a decline would move the player away from the
  // acceptance already on its way.
  if (claiming_) return;
  if (InMenuScene()) {
    Hide();
    return;
  }
  // Over a level: on to the next one.
  static_cast<void>(game::SceneRoutes::LoadGameplay(Context())); // logged there; the screen stays
}

void RenterPresenter::ShowNewRenterView(const std::string& renterId) {
  framework::BaseContext* context = Context();
  if (!context) return;
  const std::type_index scene(typeid(context->CurrentSceneController()));
  // The record is stored before either branch, so it is already there when the mansion scene or
  // the acceptance screen opens.
  if (auto* game = dynamic_cast<game::GameContext*>(context))
    game->ShortTermMemory().Remember(std::make_shared<AcceptNewRenter>(renterId, rentRoomId_, scene));
  if (!InMenuScene()) {
    // Over a level: the mansion scene welcomes the renter.
    LoadScene<MansionScene>();
    return;
  }
  Hide();
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  if (!scenePresenter) return;
  // OnHide brings the home screen back when this one closes, so it has to be hidden again before
  // the acceptance opens.
  if (scenePresenter->HasViewPresenter<screens::HomePresenter>())
    scenePresenter->GetViewPresenter<screens::HomePresenter>()->Hide();
  if (scenePresenter->HasViewPresenter<MansionPresenter>()) {
    // Spawns the new renter when its room is open, and saves.
    auto mansion = scenePresenter->GetViewPresenter<MansionPresenter>();
    mansion->Show();
    mansion->Hide();
  }
  if (scenePresenter->HasViewPresenter<HomeAcceptNewRenterPresenter>())
    scenePresenter->GetViewPresenter<HomeAcceptNewRenterPresenter>()->Show();
}

} // namespace mansion
