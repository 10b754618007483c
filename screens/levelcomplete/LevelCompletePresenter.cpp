/*
 * Pays and records a won level, then leads the player on. OnShow keeps a fixed order: it notes the
 * completed stage, pays its coins, saves, fills the view, may ask for a rating, and only then
 * advances the progression and saves again. The stage, reward and multiplier noted there serve the
 * click handlers later, when the progression already stands on the next level. From the buttons
 * the player reaches a replay, the next level, the mansion, the menu, the skin shop or extra coins
 * for a video.
 */
#include "screens/levelcomplete/LevelCompletePresenter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/context/BaseContext.h"
#include "framework/dialogs/DialogId.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/services/IAudioService.h"
#include "framework/utils/StringNumber.h"
#include "game/context/GameContext.h"
#include "screens/common/AutoHideNotificationDialog.h"
#include "screens/common/SceneRoutes.h"
#include "screens/endlevels/EndGamePresenter.h"
#include "screens/levelcomplete/MansionSceneMemory.h"
#include "screens/levelcomplete/ResultScreenParts.h"
#include "screens/levelcomplete/ResultScreensHost.h"
#include "screens/rate/RateDialog.h"
#include "screens/skinreward/ClaimSkinPresenter.h"
#include "services/analytics/FeatureRecords.h"

namespace screens {
namespace {

constexpr float kCoinCountSeconds = 1.0f;
constexpr float kSkinBarSeconds = 1.0f;
// In milliseconds, unlike the two above, because it goes to engine::Delay.
constexpr double kShakeDelayMs = 500;

// One slot for the whole program, made on first use. It is returned by reference so that
// SetMansionScene can write through it; empty means there is no mansion scene to go to.
std::optional<std::type_index>& MansionRoute() {
  static std::optional<std::type_index> route;
  return route;
}

// Sheet numbers are small, but a bad cell must not overflow the product.
int ClampedProduct(int a, int b) {
  // The product of two ints fits in 64 bits, so it is made there and clamped afterwards: 3 times
  // 50 gives 150, while 100000 times 100000 comes out as 2147483647.
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  return static_cast<int>(
      std::clamp<std::int64_t>(product, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// The tracker and the config provider may be null, and each call on them is guarded by a test. The
// models come in by reference and have to exist already.
LevelCompletePresenter::LevelCompletePresenter(
    framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform, game::PlayerData& playerData,
    game::CurrencyRepository& currencyRepository, game::LevelProgression& levelProgression,
    const game::WorldRepository& worldRepository, game::RenterManager& renterManager,
    const game::IConfigRepository& configRepository, services::IAdAdapter& ads, framework::ISaveManager& saveManager,
    framework::DialogManager* dialogManager, std::shared_ptr<services::IAnalyticTracker> tracker,
    const game::LevelConfig& rateConfig, std::shared_ptr<services::IConfigProvider> configProvider)
    : BaseViewPresenter(scenePresenter, transform), playerData_(playerData), currencyRepository_(currencyRepository),
      levelProgression_(levelProgression), worldRepository_(worldRepository), renterManager_(renterManager),
      configRepository_(configRepository), ads_(ads), saveManager_(saveManager), dialogManager_(dialogManager),
      tracker_(std::move(tracker)), rateConfig_(rateConfig), configProvider_(std::move(configProvider)),
      gate_(ads, dialogManager) {
  BuildViewsOnFirstUse();
}

std::shared_ptr<LevelCompletePresenter> LevelCompletePresenter::Create(framework::BaseScenePresenter<>& scenePresenter,
                                                                       engine::Transform* transform,
                                                                       game::GameContext& context) {
  return std::make_shared<LevelCompletePresenter>(
      scenePresenter, transform, context.PlayerData(), context.CurrencyRepo(), context.LevelProgression(),
      context.WorldRepo(), context.RenterManager(), context.ConfigRepository(), context.Ads(), context.SaveManager(),
      context.DialogManager(), context.Tracker(), context.RateConfig(), context.RemoteConfig());
}

// While this is unset or empty, NextLevelHandler skips the mansion routes and ClickMansionHandler
// has nothing to load.
void LevelCompletePresenter::SetMansionScene(std::optional<std::type_index> mansion) { MansionRoute() = mansion; }
std::optional<std::type_index> LevelCompletePresenter::MansionScene() { return MansionRoute(); }

void LevelCompletePresenter::AddViews() {
  EnsureViewTemplate<LevelCompleteView>(GetTransform(), kViewTemplate);
  levelCompleteView_ = AddView<LevelCompleteView>(true);
  // With no view there are no buttons to wire; OnShow copes with that and still pays.
  if (!levelCompleteView_) return;
  LevelCompleteView& view = *levelCompleteView_;
  clicks_.push_back(view.OnClickReplay.Subscribe([this] { ReplayHandler(); }));
  clicks_.push_back(view.OnClickNextLevel.Subscribe([this] { NextLevelHandler(); }));
  clicks_.push_back(view.OnClickClaimAds.Subscribe([this] { ClaimAdsHandler(); }));
  clicks_.push_back(view.OnClickHome.Subscribe([this] { ClickHomeHandler(); }));
  clicks_.push_back(view.OnClickSkin.Subscribe([this] { ClickSkinHandler(); }));
  clicks_.push_back(view.OnClickMansion.Subscribe([this] { ClickMansionHandler(); }));
  view.SetTargetCoinTrasition();
}

// A player without a gold entry counts as having 0.
int LevelCompletePresenter::GoldTotal() const {
  const game::Currency* gold = currencyRepository_.GetCurrency(game::CurrencyType::Gold);
  return gold ? gold->TotalAmount() : 0;
}

// Null when there is no scene presenter or when it does not implement the host interface, so
// callers test the result.
IResultScreensHost* LevelCompletePresenter::Host() const { return dynamic_cast<IResultScreensHost*>(ScenePresenter()); }

int LevelCompletePresenter::MansionLevel() const {
  const auto value = configProvider_ ? configProvider_->GetValue("mansion_level") : nullptr;
  // Without a provider or a value the mansion level is 1. In a game of 30 levels a remote 50
  // becomes 30 and a remote 0 becomes 1. The inner max keeps the upper bound from falling below 1,
  // as std::clamp needs its bounds in order even when there are no levels.
  const int remote = value ? value->Int() : 1;
  // A remote value steers the routing: only a level of the game is taken.
  return std::clamp(remote, 1, std::max(1, levelProgression_.NumberOfLevels()));
}

void LevelCompletePresenter::OnShow() {
  // The view only shows what happens: without one the level is still paid and won.
  LevelCompleteView* view = levelCompleteView_.Get();

  // Kept because the progression moves on at the end of this method, while the rating, the routing
  // and the replay all need the level just played.
  completeLevel_ = levelProgression_.CurrentStageId();
  const auto row = worldRepository_.Get(framework::StringNumber::IntToText(completeLevel_));
  if (!row) engine::Log::Error("The completed level has no row: no coins and no skin progress");

  rewardCoin_ = row ? row->RewardCoin() : 0;
  const auto mul = configRepository_.GetValue(game::ConfigKey::CoinAdMul);
  // Without a config value the multiplier is 0 and the offer is 0 as well. With a multiplier of 3
  // and a reward of 50 the offer reads 150.
  coinAdMul_ = mul ? mul->Int() : 0;
  if (view) {
    view->SetRewardCoin(rewardCoin_);
    view->SetMultiplierText(coinAdMul_);
    view->SetRewardAdCoin(ClampedProduct(coinAdMul_, rewardCoin_));
    view->PlayCoinEffectDefault();
  }

  // The total is read on both sides of the payment, so the count-up runs between real totals and
  // the tracker gets the one that resulted.
  const int before = GoldTotal();
  currencyRepository_.Source(game::CurrencyType::Gold, static_cast<float>(rewardCoin_), "level_complete", "");
  const int after = GoldTotal();
  if (tracker_) {
    tracker_->LogEvent(services::Feature_COIN_SOURCE(framework::StringNumber::IntToText(after),
                                                     framework::StringNumber::IntToText(rewardCoin_),
                                                     services::CoinSourceTrigger::level_complete));
  }
  if (view) view->TweenCoinTo(before, after, kCoinCountSeconds);
  // The coins are saved at once, before the result display and the rating dialog.
  static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save

  if (view) ShowResult(*view, row.get());

  ShowRateDialog();

  // Comes after everything above that reads the completed level. The second save then keeps the
  // advance, which the first could not contain.
  levelProgression_.NextLevelId();
  if (IResultScreensHost* host = Host()) host->CheckShowUI();
  static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save
}

// Sets the view up for the completed level. A null row is allowed and means no skin reward and no
// progress bar.
void LevelCompletePresenter::ShowResult(LevelCompleteView& view, const game::WorldData* row) {
  const bool hasSkinReward = row && row->HasSkinReward();
  view.SetActiveControl(true);
  // Until the skin reward screen has come and gone.
  if (hasSkinReward) view.SetActiveControl(false);

  view.SpawnConfettiEffect();

  // Read before the progression moves on.
  view.SetActiveHomeButton(playerData_.ShowButtonHomeIntoLevelCompeteView());
  view.SetActiveNextLevelBut(true);
  view.SetActiveAdCoinButton(true);

  const auto replaceReplay = configProvider_ ? configProvider_->GetValue("replace_replay") : nullptr;
  // With the flag on, the mansion button takes the place of the replay and skin buttons. With it
  // off or absent only the replay button is set, and the other two stay as they were.
  if (replaceReplay && replaceReplay->Boolean()) {
    view.SetActiveReplayButton(false);
    view.SetActiveSkinBut(false);
    view.SetActiveMansionBut(true);
  } else {
    view.SetActiveReplayButton(true);
  }

  const std::vector<float> progress = row ? row->SkinProgress() : std::vector<float>{};
  // The first value is the step reached and the second the number of steps: 2 of 5 runs the bar
  // from 0.2 to 0.4. Fewer than two values, or a zero to divide by, means no bar.
  if (progress.size() >= 2 && progress[1] != 0) {
    const float p0 = progress[0];
    const float p1 = progress[1];
    // The bar may fill after the presenter is gone, so its callback holds only a weak pointer and
    // locks it for the length of the call. weak_from_this gives the base type, hence the cast.
    std::weak_ptr<BaseViewPresenter<>> weak = weak_from_this();
    view.SetSkinPercentage((p0 - 1) / p1, p0 / p1, kSkinBarSeconds, [weak, hasSkinReward] {
      if (auto self = weak.lock()) static_cast<LevelCompletePresenter&>(*self).OnSkinBarDone(hasSkinReward);
    });
  } else {
    engine::Log::Warning("The completed level has no skin progress to show");
    // Called directly, since no bar will finish and call it, and a level with a skin reward has
    // its controls locked at this point.
    OnSkinBarDone(hasSkinReward);
  }
  SetActiveProgressSkin(true);
}

void LevelCompletePresenter::OnHide() {
  // A multiplier video still pending pays nothing once the screen is gone.
  gate_.StopListening();
}

void LevelCompletePresenter::OnSkinBarDone(bool hasSkinReward) {
  // Left before the bar was full: the skin is not offered over whatever came next.
  if (!hasSkinReward || !IsShowing()) return;
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  if (!scenePresenter) return;
  if (!scenePresenter->HasViewPresenter<ClaimSkinPresenter>()) {
    // Nobody to hand the skin to: the screen must not stay locked.
    engine::Log::Error("No skin reward screen for the level's skin");
    if (levelCompleteView_) levelCompleteView_->SetActiveControl(true);
    return;
  }
  auto claimSkin = scenePresenter->GetViewPresenter<ClaimSkinPresenter>();
  // Subscribed before Show, so that even a hide that follows at once is noticed. The controls stay
  // locked until that event comes.
  claimSkinHiding_ = claimSkin->OnHiding.Subscribe([this] { OnClaimSkinHide(); });
  claimSkin->Show();
}

void LevelCompletePresenter::OnClaimSkinHide() {
  if (levelCompleteView_) levelCompleteView_->SetActiveControl(true);
  engine::Task<void> shake = ShakeLater(weak_from_this());
  // The context's routines run the task. Without a context it is dropped, and the button just does
  // not shake.
  if (framework::BaseContext* context = Context()) static_cast<void>(context->Routines().Start(std::move(shake)));
  // Left to the end, because this method is itself running as that subscription's callback. The
  // next skin reward subscribes afresh.
  claimSkinHiding_.Reset();
}

// The weak pointer is passed by value, so the coroutine's own frame holds it across the wait. No
// member is touched until the lock has succeeded, which lets the presenter go away during the
// delay.
engine::Task<void> LevelCompletePresenter::ShakeLater(std::weak_ptr<BaseViewPresenter<>> weak) {
  auto wait = engine::Delay(kShakeDelayMs);
  co_await wait;
  auto self = weak.lock();
  if (!self) co_return;
  if (LevelCompleteView* view = static_cast<LevelCompletePresenter&>(*self).levelCompleteView_.Get())
    view->ShakeAdButton();
}

void LevelCompletePresenter::ShowRateDialog() {
  // The completed level decides, not the current one. A player who has already rated is not asked
  // again.
  if (playerData_.Rated || !rateConfig_.IsRateLevel(completeLevel_) || !dialogManager_) return;
  RateDialog* dialog = nullptr;
  // The dialog is set up only when the manager reports that it was shown; otherwise the pointer is
  // left unused.
  if (!dialogManager_->TryShowModalDialog<RateDialog>(framework::DialogId::Rate, dialog)) return;
  dialog->Setup(dialogManager_, tracker_, completeLevel_);
}

// The progress picture (background, fill and stage) and the skeletal preview exclude each other,
// so one flag turns the first three one way and the last the other. EnsureViews runs first so that
// there is a view to switch.
void LevelCompletePresenter::SetActiveProgressSkin(bool active) {
  EnsureViews();
  if (!levelCompleteView_) return;
  levelCompleteView_->SetActiveSkinBackground(active);
  levelCompleteView_->SetActiveSkinFill(active);
  levelCompleteView_->SetActiveStage(active);
  levelCompleteView_->SetActiveSkeletalPreview(!active);
}

void LevelCompletePresenter::SetSkeletalSkinPreview(const std::string& skinName) {
  SetActiveProgressSkin(false);
  if (levelCompleteView_) levelCompleteView_->SetSkeletalSkinPreview(skinName);
}

void LevelCompletePresenter::SetSkinPreview(std::shared_ptr<engine::Sprite> sprite) {
  SetActiveProgressSkin(false);
  if (!levelCompleteView_) return;
  // SetActiveProgressSkin(false) has just turned the skeletal preview on; it goes off again so
  // that the sprite shows in its place.
  levelCompleteView_->SetActiveSkeletalPreview(false);
  levelCompleteView_->SetActiveSkinPreview(true);
  levelCompleteView_->SetSpriteSkinPreview(std::move(sprite));
}

// The click only asks the gate for a video. The coins are paid in RewardAdHandler, once the gate
// calls back.
void LevelCompletePresenter::ClaimAdsHandler() {
  gate_.RequestOnce(services::RewardData(kRewardId, services::AdPlacement(kPlacement)),
                    [this](const services::RewardData&) { RewardAdHandler(); });
}

void LevelCompletePresenter::RewardAdHandler() {
  // Worked out from the same two fields as the offer OnShow displayed, so the two agree. It comes
  // on top of the coins already paid: a reward of 50 with a multiplier of 3 adds 150, making 200
  // for the level.
  const int amount = ClampedProduct(coinAdMul_, rewardCoin_);
  const int before = GoldTotal();
  currencyRepository_.Source(game::CurrencyType::Gold, static_cast<float>(amount), "ads_level_complete", "");
  const int after = GoldTotal();
  if (tracker_) {
    tracker_->LogEvent(services::Feature_COIN_SOURCE(framework::StringNumber::IntToText(after),
                                                     framework::StringNumber::IntToText(amount),
                                                     services::CoinSourceTrigger::ads_level_complete));
  }
  if (levelCompleteView_) {
    levelCompleteView_->TweenCoinTo(before, after, kCoinCountSeconds);
    levelCompleteView_->PlayCoinEffectClaimAds();
    // The offer goes away once it is paid; ShowResult brings the button back on the next show.
    levelCompleteView_->SetActiveAdCoinButton(false);
  }
  static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save
  if (auto audio = framework::ServiceLocator::GetService<framework::IAudioService>()) audio->PlaySound("ClaimCoin", 1);
}

template <class TMemory> void LevelCompletePresenter::RememberAndLoadMansion() {
  // Remembered before the load starts, so that it is already there for the next scene. Without a
  // context nothing is stored and LoadMansion logs the error.
  if (framework::BaseContext* context = Context()) context->ShortTermMemory().Remember(std::make_shared<TMemory>());
  LoadMansion();
}

void LevelCompletePresenter::LoadMansion() {
  const auto route = MansionRoute();
  framework::BaseContext* context = Context();
  // Both the scene type and the context are needed; otherwise the player stays on this screen.
  if (!route || !context) {
    engine::Log::Error("No mansion scene to load");
    return;
  }
  context->LoadSceneTypeAsync(*route);
}

void LevelCompletePresenter::NextLevelHandler() {
  // Checked before the mansion routes, so the end of the game wins over them. In a game of 30
  // levels it holds from completed stage 29 on.
  if (completeLevel_ >= levelProgression_.NumberOfLevels() - 1) {
    // This screen stays under it.
    framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
    auto endGame = scenePresenter
                       ? EndGamePresenter::GetOrCreate(*scenePresenter, playerData_, levelProgression_, saveManager_)
                       : nullptr;
    if (endGame) endGame->Show();
    return;
  }
  // When the mansion or the renter offer takes over, the next level is not announced and this
  // screen does not hide itself.
  if (MansionRoutesOpen() && RouteToMansion()) return;
  framework::EventBus::Broadcast(framework::EventKey::NextLevel);
  Hide();
}

// Until the game has its mansion scene, the level complete screen goes on to the next level
// where it would open the mansion or its renter offer.
bool LevelCompletePresenter::MansionRoutesOpen() { return MansionRoute().has_value(); }

// The mansion scene or the renter offer, when this level leads there; true when it did.
bool LevelCompletePresenter::RouteToMansion() {
  // The first match wins. The mansion level and the first rent are tried only when the player is
  // not replaying; the renter offer and the rent due after them are tried in either case.
  if (!playerData_.IsReplayed()) {
    if (completeLevel_ == MansionLevel()) {
      RememberAndLoadMansion<OpenMansionFirstRoom>();
      return true;
    }
    if (completeLevel_ == playerData_.FirstCollectDueLevel() && renterManager_.HasRenter()) {
      RememberAndLoadMansion<OpenRenterDue>();
      return true;
    }
  }
  if (playerData_.ShowRenter(completeLevel_)) {
    if (renterManager_.HasAvailableRoom()) {
      IResultScreensHost* host = Host();
      // If the offer cannot be shown the method does not give up here: the rent check further down
      // still gets its turn.
      if (host && host->ShowRenterOffer()) return true;
      engine::Log::Error("No renter offer screen to show; going on to the next level");
    } else if (renterManager_.HasRenter()) {
      // Every room is full: collect rent instead, when someone lives there to pay it.
      RememberAndLoadMansion<OpenRenterDue>();
      return true;
    }
  }
  // Read on the level already advanced to.
  if (playerData_.ShowRentDue() && renterManager_.HasRenter()) {
    RememberAndLoadMansion<OpenRenterDue>();
    return true;
  }
  return false;
}

void LevelCompletePresenter::ReplayHandler() {
  // Showing advanced the progression; replay is of the level just played.
  levelProgression_.SetCurrentLevelId(completeLevel_);
  static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save
  // Sent after the level has been set back, so a listener that reads the progression finds the
  // replayed level.
  framework::EventBus::Broadcast(framework::EventKey::Restart);
  Hide();
}

void LevelCompletePresenter::ClickHomeHandler() {
  (void)SceneRoutes::LoadMenu(Context()); // logged there; the screen stays
}

void LevelCompletePresenter::ClickMansionHandler() {
  const int mansionLevel = MansionLevel();
  // The comparison is strict: with a mansion level of 5, completing level 6 opens the mansion,
  // while completing level 5 still brings the notice that names level 5.
  if (mansionLevel < completeLevel_) {
    LoadMansion();
    return;
  }
  AutoHideNotificationDialog::Open(dialogManager_,
                                   kMansionLockedText + framework::StringNumber::IntToText(mansionLevel));
}

void LevelCompletePresenter::ClickSkinHandler() {
  // The shop is shown by the host, so in a scene whose presenter is no host the click is only
  // logged.
  if (IResultScreensHost* host = Host()) {
    host->ShowSkinShop();
  } else {
    engine::Log::Error("No skin shop in this scene");
  }
}

} // namespace screens
