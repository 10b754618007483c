#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "framework/save/ISaveManager.h"
#include "game/config/SheetConfig.h"
#include "game/currency/Currency.h"
#include "game/mansion/RenterManager.h"
#include "game/player/LevelProgression.h"
#include "game/player/PlayerData.h"
#include "game/repositories/Repositories.h"
#include "screens/common/RewardedGate.h"
#include "screens/levelcomplete/LevelCompleteView.h"
#include "services/ads/IAdAdapter.h"
#include "services/analytics/IAnalyticTracker.h"
#include "services/remoteconfig/IConfigProvider.h"

namespace framework {
class DialogManager;
}

namespace game {
class GameContext;
}

namespace screens {

class IResultScreensHost;

// The won level's screen. Showing it pays the level's coins, runs the skin bar, may ask
// for a rating, and advances the progression and saves, so the level stays won whatever
// route the player takes next: the next level in this scene, the mansion, the renter
// offer, the end of levels, the menu or the skin shop.
class LevelCompletePresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/LevelComplete/LevelCompleteView";
  static constexpr const char* kRewardId = "mulcoin";
  static constexpr const char* kPlacement = "LevelCoinMul";
  static constexpr const char* kMansionLockedText = "解锁豪宅在关卡 ";

  // Every reference must outlive the presenter (the game context holds them all); the
  // dialog manager may be null.
  LevelCompletePresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                         game::PlayerData& playerData, game::CurrencyRepository& currencyRepository,
                         game::LevelProgression& levelProgression, const game::WorldRepository& worldRepository,
                         game::RenterManager& renterManager, const game::IConfigRepository& configRepository,
                         services::IAdAdapter& ads, framework::ISaveManager& saveManager,
                         framework::DialogManager* dialogManager, std::shared_ptr<services::IAnalyticTracker> tracker,
                         const game::LevelConfig& rateConfig,
                         std::shared_ptr<services::IConfigProvider> configProvider);
  // With the context's repositories and services.
  static std::shared_ptr<LevelCompletePresenter> Create(framework::BaseScenePresenter<>& scenePresenter,
                                                        engine::Transform* transform, game::GameContext& context);

  // The mansion scene by controller type; it lives above the screens, so the game's
  // composition names it once at start-up.
  template <class TMansion> static void SetMansionScene() { SetMansionScene(std::type_index(typeid(TMansion))); }
  static void SetMansionScene(std::optional<std::type_index> mansion);
  static std::optional<std::type_index> MansionScene();

  // The bar, fill and stage picture on, the skeletal preview off (or the other way).
  void SetActiveProgressSkin(bool active);
  // The kept skin in place of the bar.
  void SetSkeletalSkinPreview(const std::string& skinName);
  void SetSkinPreview(std::shared_ptr<engine::Sprite> sprite);

  LevelCompleteView* View() const {
    EnsureViews();
    return levelCompleteView_.Get();
  }
  int CompleteLevel() const { return completeLevel_; }
  int RewardCoin() const { return rewardCoin_; }
  int CoinAdMul() const { return coinAdMul_; }
  // The remote mansion level, kept within the levels of the game.
  int MansionLevel() const;

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;
  void OnHide() override;

private:
  void OnClaimSkinHide();
  void ClaimAdsHandler();
  void RewardAdHandler();
  void NextLevelHandler();
  void ReplayHandler();
  void ClickHomeHandler();
  void ClickMansionHandler();
  void ClickSkinHandler();

  // The coins, buttons and skin bar of this showing on the view.
  void ShowResult(LevelCompleteView& view, const game::WorldData* row);
  void OnSkinBarDone(bool hasSkinReward);
  void ShowRateDialog();
  static bool MansionRoutesOpen();
  bool RouteToMansion();
  void LoadMansion();
  template <class TMemory> void RememberAndLoadMansion();
  int GoldTotal() const;
  IResultScreensHost* Host() const;
  static engine::Task<void> ShakeLater(std::weak_ptr<BaseViewPresenter<>> weak);

  game::PlayerData& playerData_;
  game::CurrencyRepository& currencyRepository_;
  game::LevelProgression& levelProgression_;
  const game::WorldRepository& worldRepository_;
  game::RenterManager& renterManager_;
  const game::IConfigRepository& configRepository_;
  services::IAdAdapter& ads_;
  framework::ISaveManager& saveManager_;
  framework::DialogManager* dialogManager_;
  std::shared_ptr<services::IAnalyticTracker> tracker_;
  const game::LevelConfig& rateConfig_;
  std::shared_ptr<services::IConfigProvider> configProvider_;

  // The view is a scene object: the presenter may outlive it.
  engine::Ref<LevelCompleteView> levelCompleteView_;
  int coinAdMul_ = 0;
  int rewardCoin_ = 0;
  int completeLevel_ = 0;
  RewardedGate gate_;
  std::vector<engine::Subscription> clicks_;
  engine::Subscription claimSkinHiding_;
};

} // namespace screens
