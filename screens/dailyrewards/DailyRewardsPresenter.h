#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "framework/save/ISaveManager.h"
#include "game/currency/Currency.h"
#include "game/player/PlayerData.h"
#include "game/repositories/Repositories.h"
#include "screens/common/RewardedGate.h"
#include "screens/dailyrewards/DailyRewardsView.h"
#include "services/ads/IAdAdapter.h"

namespace framework {
class DialogManager;
class SpriteRepository;
} // namespace framework

namespace game {
class GameContext;
}

namespace screens {

// The daily rewards: four gift boxes, each opened for free or for a rewarded video, that
// give coins or a skin. On the first visit all four give the same skin for free, and once
// one is opened the others turn into video boxes of coins. Nothing in the game's flow shows
// it; it works whole once shown.
class DailyRewardsPresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/DailyRewards/DailyRewardsView";
  static constexpr const char* kRewardId = "daily";
  static constexpr const char* kPlacement = "DailyGift";
  // A draw that cannot fill the boxes stops after this many frames.
  static constexpr int kMaxDraws = 300;

  // Every reference must outlive the presenter (the game context holds them); the dialog
  // manager and the sprite repository may be null.
  DailyRewardsPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                        game::DailyRewardsRepository& dailyRewardsRepository, services::IAdAdapter& ads,
                        game::CurrencyRepository& currencyRepository, game::PlayerData& playerData,
                        framework::ISaveManager& saveManager, game::SkinRepository& skinRepository,
                        framework::DialogManager* dialogManager, framework::SpriteRepository* spriteRepository);
  static std::shared_ptr<DailyRewardsPresenter> Create(framework::BaseScenePresenter<>& scenePresenter,
                                                       engine::Transform* transform, game::GameContext& context);

  void BackHandler() { Hide(); }
  void ClaimItemHandler(const std::string& id, bool ads, const DailyRewardsItemView::Action& action);

  DailyRewardsView* View() const {
    EnsureViews();
    return view_.Get();
  }
  int CurrentSpawnGift() const { return currentSpawnGift_; }
  int CurrentOpen() const { return currentOpen_; }
  bool IsSetMarkFree() const { return isSetMarkFree_; }
  std::size_t WaitingVideoClaims() const { return idsClaimAds_.size(); }
  const std::vector<game::DailyRewardsRuntime>& DataFirstClaim() const { return dataFirstClaimDailyRewards_; }

  const int countNotAds = 1;
  const int totalItem = 4;
  const int skinLimited = 1;

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;
  void OnHide() override;
  void OnExit() override;

private:
  static engine::Task<void> Loading(std::weak_ptr<BaseViewPresenter<>> weak);
  static engine::Task<void> WaitForSecondsForBackHandler(std::weak_ptr<BaseViewPresenter<>> weak, float seconds);
  // One draw placed as a box (or, on the first visit, kept for the layout).
  void PlaceDraw(bool firstVisit);
  void LoadingAllItemsFirstFree();
  void ClaimHasAds(const std::string& id, const DailyRewardsItemView::Action& action);
  void ClaimGeneral(const std::string& id, const DailyRewardsItemView::Action& action);
  void ClaimCoin(int amount);
  void ClaimSkin(const std::string& id);
  void RewardVideoHandler();
  bool randomAds();
  // A skin can be drawn: one is locked, the skin weight is above 0 and the sheet has one.
  bool SkinDrawable() const;
  void RemoveSubscriptions();

  game::DailyRewardsRepository& dailyRewardsRepository_;
  services::IAdAdapter& ads_;
  framework::DialogManager* dialogManager_;
  framework::SpriteRepository* spriteRepository_;
  game::CurrencyRepository& currencyRepository_;
  game::PlayerData& playerData_;
  framework::ISaveManager& saveManager_;
  game::SkinRepository& skinRepository_;

  engine::Ref<DailyRewardsView> view_;
  int currentSkinGift_ = 0;
  int currentCoinGift_ = 0;
  int currentSpawnGift_ = 0;
  int currentOpen_ = 0;
  int currentNotAds_ = 0;
  std::deque<std::string> idsClaimAds_;
  std::deque<DailyRewardsItemView::Action> actionsClaimAds_;
  bool isSetMarkFree_ = false;
  std::vector<game::DailyRewardsRuntime> dataFirstClaimDailyRewards_;
  RewardedGate gate_;
  std::vector<engine::Subscription> viewSubscriptions_;
};

} // namespace screens
