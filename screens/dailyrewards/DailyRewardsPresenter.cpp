/*
 * Fills the gift boxes with drawn rewards and pays them out as they are opened. Showing the screen
 * starts Loading, which repeats PlaceDraw until the boxes are full and then has the view mix them.
 * A claim comes back through the view's event: a free one goes straight to ClaimGeneral, a video
 * one waits in a queue until the gate reports a reward. The counters of placed and opened boxes
 * tie the two halves together, and the routines hold the presenter only weakly, so they end
 * quietly once it is gone.
 */
#include "screens/dailyrewards/DailyRewardsPresenter.h"

#include <algorithm>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/input/SelectionSystem.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/assets/cache/SpriteRepository.h"
#include "framework/utils/InvariantNumber.h"
#include "game/config/SheetConfig.h"
#include "game/context/GameContext.h"
#include "screens/common/Routines.h"
#include "screens/home/HomePresenter.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {

DailyRewardsPresenter::DailyRewardsPresenter(framework::BaseScenePresenter<>& scenePresenter,
                                             engine::Transform* transform,
                                             game::DailyRewardsRepository& dailyRewardsRepository,
                                             services::IAdAdapter& ads, game::CurrencyRepository& currencyRepository,
                                             game::PlayerData& playerData, framework::ISaveManager& saveManager,
                                             game::SkinRepository& skinRepository,
                                             framework::DialogManager* dialogManager,
                                             framework::SpriteRepository* spriteRepository)
    : BaseViewPresenter(scenePresenter, transform), dailyRewardsRepository_(dailyRewardsRepository), ads_(ads),
      dialogManager_(dialogManager), spriteRepository_(spriteRepository), currencyRepository_(currencyRepository),
      playerData_(playerData), saveManager_(saveManager), skinRepository_(skinRepository), gate_(ads, dialogManager) {
  BuildViewsOnFirstUse();
}

// The presenter has to be owned by a shared_ptr, because OnShow and the last claim hand
// weak_from_this() to their routines.
std::shared_ptr<DailyRewardsPresenter> DailyRewardsPresenter::Create(framework::BaseScenePresenter<>& scenePresenter,
                                                                     engine::Transform* transform,
                                                                     game::GameContext& context) {
  return std::make_shared<DailyRewardsPresenter>(scenePresenter, transform, context.DailyRewardsRepository(),
                                                 context.Ads(), context.CurrencyRepo(), context.PlayerData(),
                                                 context.SaveManager(), context.SkinRepository(),
                                                 context.DialogManager(), context.SpriteRepository());
}

// The template must be in place before the view is added. The handlers capture a bare `this`, so
// their subscriptions are kept in the presenter and dropped on hide and on exit.
void DailyRewardsPresenter::AddViews() {
  EnsureViewTemplate<DailyRewardsView>(GetTransform(), kViewTemplate);
  view_ = AddView<DailyRewardsView>(true);
  DailyRewardsView* view = view_.Get();
  if (!view) return;
  viewSubscriptions_.push_back(view->OnClickBack.Subscribe([this] { BackHandler(); }));
  viewSubscriptions_.push_back(view->OnClaimDailyRewardsItemView.Subscribe(
      [this](const std::string& id, bool ads, DailyRewardsItemView::Action action) {
        ClaimItemHandler(id, ads, action);
      }));
}

void DailyRewardsPresenter::OnShow() {
  StartRoutine(Loading(weak_from_this()));
  // The reward data is ignored: which claim gets paid is decided by the queue alone.
  gate_.Listen([this](const services::RewardData&) { RewardVideoHandler(); });
  // No gesture reaches a level under the popup.
  if (engine::SelectionSystem* touch = engine::SelectionSystem::Current()) touch->SetEnabled(false);
  framework::EventBus::Broadcast(framework::EventKey::ShowDailyReward);
}

void DailyRewardsPresenter::RemoveSubscriptions() {
  viewSubscriptions_.clear();
  gate_.StopListening();
}

void DailyRewardsPresenter::OnHide() {
  RemoveSubscriptions();
  if (engine::SelectionSystem* touch = engine::SelectionSystem::Current()) touch->SetEnabled(true);
  framework::EventBus::Broadcast(framework::EventKey::HideDailyReward);
}

void DailyRewardsPresenter::OnExit() { RemoveSubscriptions(); }

// A missing context or config value counts as a chance of 0. The answer matters because a first
// visit keeps at most three coin entries, so without a skin its fourth place could not be filled.
bool DailyRewardsPresenter::SkinDrawable() const {
  const auto chance = [this]() -> float {
    game::GameContext* context = dynamic_cast<game::GameContext*>(Context());
    if (!context) return 0;
    auto value = context->ConfigRepository().GetValue(game::ConfigKey::ChanceDailyRewardsSkin);
    return value ? value->Float() : 0;
  }();
  return !skinRepository_.IsUnlockAll() && chance > 0 && !dailyRewardsRepository_.Skins().empty();
}

// Nothing random here: the first countNotAds calls answer false and the later ones true. With 1,
// the first box placed is free and the other three need a video. Each call may use up a free
// place, so call it once per box.
bool DailyRewardsPresenter::randomAds() {
  if (currentNotAds_ < countNotAds) {
    ++currentNotAds_;
    return false;
  }
  return true;
}

// Either fills one place and raises currentSpawnGift_, or returns with the counters unchanged, in
// which case the caller has to draw again.
void DailyRewardsPresenter::PlaceDraw(bool firstVisit) {
  const std::optional<game::DailyRewardsRuntime> reward = dailyRewardsRepository_.GetRandomValue();
  if (!reward) return;
  DailyRewardsView* view = view_.Get();
  if (reward->Type == game::DailyRewardsDataType::COIN) {
    // First-visit entries are only collected, because every box will show the skin and that may be
    // drawn last. Coins are let in at counts 0, 1 and 2; a fourth one is refused, which leaves a
    // place for the skin.
    if (firstVisit) {
      // Three coin entries at most.
      if (currentCoinGift_ > 2) return;
      ++currentCoinGift_;
      ++currentSpawnGift_;
      dataFirstClaimDailyRewards_.push_back(*reward);
      return;
    }
    int amount = 0;
    // A bad amount does not cost the box its place; ClaimGeneral parses the data again and pays
    // nothing for it.
    if (!framework::InvariantNumber::TryParse(reward->Data, amount)) {
      engine::Log::Warning("Daily rewards: the coin amount \"" + reward->Data + "\" of " + reward->Id +
                           " is no number");
    }
    ++currentSpawnGift_;
    if (view) view->AddItemPreview(reward->Id, randomAds(), game::DailyRewardsDataType::COIN, nullptr, amount, false);
    return;
  }
  // A skin drawn beyond the limit is dropped.
  if (currentSkinGift_ >= skinLimited) return;
  ++currentSkinGift_;
  ++currentSpawnGift_;
  if (firstVisit) {
    dataFirstClaimDailyRewards_.push_back(*reward);
    return;
  }
  // Without a sprite repository the box is still added, with a null picture.
  auto sprite = spriteRepository_ ? spriteRepository_->GetSkinPreview(reward->Data) : nullptr;
  if (view) view->AddItemPreview(reward->Id, randomAds(), game::DailyRewardsDataType::SKIN, sprite, 0, false);
}

engine::Task<void> DailyRewardsPresenter::Loading(std::weak_ptr<BaseViewPresenter<>> weak) {
  auto self = std::static_pointer_cast<DailyRewardsPresenter>(weak.lock());
  if (!self) co_return;
  // The first-visit layout needs its skin; without one to draw the boxes are laid out as
  // on any later visit.
  const bool firstVisit = !self->playerData_.IsShowDailyRewardsSecondTime && self->SkinDrawable();
  // Released before the wait; otherwise the suspended routine would keep the presenter alive until
  // the draws end.
  self.reset();
  // Shared, so that copies of the std::function below go on counting the same draws.
  auto draws = std::make_shared<int>(0);
  // Named, not a temporary of the co_await expression: some compilers destroy such a
  // temporary twice.
  std::function<bool()> drawOne = [weak, firstVisit, draws] {
    auto presenter = std::static_pointer_cast<DailyRewardsPresenter>(weak.lock());
    if (!presenter) return true;
    if (presenter->currentSpawnGift_ >= presenter->totalItem) return true;
    // Refused draws count as well. Draws 1 to 300 are made; the 301st call gives up, so a sheet
    // with too few usable rewards cannot hold the screen forever.
    if (++*draws > kMaxDraws) {
      engine::Log::Warning("Daily rewards: the sheet cannot fill the boxes; the screen goes on with what it drew");
      return true;
    }
    presenter->PlaceDraw(firstVisit);
    return presenter->currentSpawnGift_ >= presenter->totalItem;
  };
  co_await engine::WaitUntil(std::move(drawOne));
  self = std::static_pointer_cast<DailyRewardsPresenter>(weak.lock());
  if (!self) co_return;
  // The flag is set even when no skin could be drawn, so the free layout is not offered on a later
  // visit. `firstVisit` was fixed before the draws, so setting the flag here does not change it.
  if (!self->playerData_.IsShowDailyRewardsSecondTime) {
    self->playerData_.IsShowDailyRewardsSecondTime = true;
    if (firstVisit) {
      self->isSetMarkFree_ = true;
      self->LoadingAllItemsFirstFree();
    }
  }
  if (DailyRewardsView* view = self->view_.Get()) StartRoutine(view->ShowMixAnim());
}

// Gives each collected entry a box with the same skin id, plus the entry's own coin amount. Coins
// of 50, 100 and 20 and a skin S make four boxes that all claim S, with the amounts 50, 100, 20
// and, for the skin's own entry, 0.
void DailyRewardsPresenter::LoadingAllItemsFirstFree() {
  auto& data = dataFirstClaimDailyRewards_;
  auto skin = std::find_if(data.begin(), data.end(), [](const game::DailyRewardsRuntime& r) {
    return r.Type == game::DailyRewardsDataType::SKIN;
  });
  if (skin == data.end()) return;
  const game::DailyRewardsRuntime s = *skin;
  auto sprite = spriteRepository_ ? spriteRepository_->GetSkinPreview(s.Data) : nullptr;
  if (DailyRewardsView* view = view_.Get()) {
    for (const game::DailyRewardsRuntime& entry : data) {
      int amount = 0;
      if (entry.Type == game::DailyRewardsDataType::COIN && !framework::InvariantNumber::TryParse(entry.Data, amount))
        engine::Log::Warning("Daily rewards: the coin amount \"" + entry.Data + "\" of " + entry.Id + " is no number");
      view->AddItemSkinPreviewFirstClaim(s.Id, sprite, amount);
    }
  }
  // Only the coin entries stay, for ClaimGeneral to hand to the boxes left unopened. The early
  // return above guarantees a skin is found here; erasing end() would be undefined.
  data.erase(std::find_if(data.begin(), data.end(), [](const game::DailyRewardsRuntime& r) {
    return r.Type == game::DailyRewardsDataType::SKIN;
  }));
}

void DailyRewardsPresenter::ClaimItemHandler(const std::string& id, bool ads,
                                             const DailyRewardsItemView::Action& action) {
  if (ads) {
    ClaimHasAds(id, action);
  } else {
    ClaimGeneral(id, action);
  }
}

// Pays nothing itself: the callback given to the gate queues the claim, and RewardVideoHandler
// pays it. Both queues must be pushed and popped together, since an id and its action are matched
// by position only.
void DailyRewardsPresenter::ClaimHasAds(const std::string& id, const DailyRewardsItemView::Action& action) {
  static_cast<void>(gate_.Request(kRewardId, kPlacement, [this, id, action] {
    idsClaimAds_.push_back(id);
    actionsClaimAds_.push_back(action);
  }));
}

// One reward pays one claim, oldest first: with A and then B queued, the first reward pays A. A
// reward with nothing queued is ignored. Id and action are copied because popping destroys the
// front elements.
void DailyRewardsPresenter::RewardVideoHandler() {
  if (idsClaimAds_.empty()) return;
  const std::string id = idsClaimAds_.front();
  const DailyRewardsItemView::Action action = actionsClaimAds_.front();
  idsClaimAds_.pop_front();
  actionsClaimAds_.pop_front();
  ClaimGeneral(id, action);
}

// Every claim, free or by video, ends here. The box plays its action and counts as opened even
// when nothing could be paid, so a bad sheet entry does not keep the screen from closing.
void DailyRewardsPresenter::ClaimGeneral(const std::string& id, const DailyRewardsItemView::Action& action) {
  const std::optional<game::DailyRewardsRuntime> entry = dailyRewardsRepository_.GetValueById(id);
  if (!entry) {
    engine::Log::Warning("Daily rewards: no reward " + id + "; nothing is paid");
  } else if (entry->Type == game::DailyRewardsDataType::COIN) {
    int amount = 0;
    if (framework::InvariantNumber::TryParse(entry->Data, amount)) {
      ClaimCoin(amount);
    } else {
      engine::Log::Error("Daily rewards: the coin amount \"" + entry->Data + "\" of " + id +
                         " is no number; nothing is paid");
    }
  } else {
    ClaimSkin(id);
  }
  // Calling an empty std::function would throw.
  if (action) action();
  // Runs for the first box opened on a first visit only: the remaining coin entries go to the
  // view, and clearing the mark keeps later claims from repeating it.
  if (isSetMarkFree_) {
    if (DailyRewardsView* view = view_.Get()) view->UpdateItemPreviewFirstClaim(dataFirstClaimDailyRewards_, totalItem);
    isSetMarkFree_ = false;
  }
  // Testing for equality starts the closing routine once, when the count goes from 3 to 4.
  if (++currentOpen_ == totalItem) StartRoutine(WaitForSecondsForBackHandler(weak_from_this(), 4));
}

// Saved at once, so the coins do not depend on a later save.
void DailyRewardsPresenter::ClaimCoin(int amount) {
  currencyRepository_.Source(game::CurrencyType::Gold, static_cast<float>(amount), true);
  static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save
}

// The reward's id doubles as the skin's id. An unknown one leaves the selection as it was and
// saves nothing.
void DailyRewardsPresenter::ClaimSkin(const std::string& id) {
  const auto skin = skinRepository_.GetSkinRuntime(id);
  if (!skin) return;
  skin->Unlock();
  playerData_.SelectedSkinId = skin->Id();
  // The new selection is set before the home screen is told to update its character, and the save
  // comes last so that it follows both the unlock and the selection. A scene without the home
  // screen skips the update.
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  if (scenePresenter && scenePresenter->HasViewPresenter<HomePresenter>())
    scenePresenter->GetViewPresenter<HomePresenter>()->UpdateSkinCharacter();
  static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save
}

engine::Task<void> DailyRewardsPresenter::WaitForSecondsForBackHandler(std::weak_ptr<BaseViewPresenter<>> weak,
                                                                       float seconds) {
  // The delay is in milliseconds, so 4 seconds become 4000. The presenter is locked only
  // afterwards and may be gone by then.
  co_await engine::Delay(static_cast<double>(seconds) * 1000.0);
  if (auto self = weak.lock()) self->Hide();
}

} // namespace screens
