#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "framework/save/ISaveManager.h"
#include "game/player/LevelProgression.h"
#include "game/player/PlayerData.h"
#include "game/repositories/ItemRuntime.h"
#include "game/repositories/Repositories.h"
#include "screens/common/RewardedGate.h"
#include "screens/skinreward/ClaimSkinView.h"
#include "services/ads/IAdAdapter.h"
#include "services/analytics/IAnalyticTracker.h"
#include "services/remoteconfig/IConfigProvider.h"

namespace framework {
class DialogManager;
class SpriteRepository;
} // namespace framework

namespace game {
class GameContext;
}

namespace screens {

// The level's reward skin, offered over the level complete screen once its progress bar
// is full: kept by watching a video (free once, early on) and then worn, or let go.
class ClaimSkinPresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/SkinReward/ClaimSkinView";
  static constexpr const char* kRewardId = "luckyGift";
  static constexpr const char* kPlacement = "ClaimSkin";
  // After a video, the screen stays up this long with its thanks.
  static constexpr double kHideDelayMs = 1200;

  // Every reference must outlive the presenter (the game context holds them all); the
  // dialog manager and the sprite repository may be null.
  ClaimSkinPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                     game::SkinRepository& skinRepository, const game::WorldRepository& worldRepository,
                     game::LevelProgression& levelProgression, services::IAdAdapter& ads,
                     framework::ISaveManager& saveManager, framework::DialogManager* dialogManager,
                     game::PlayerData& playerData, std::shared_ptr<services::IAnalyticTracker> tracker,
                     framework::SpriteRepository* spriteRepository,
                     std::shared_ptr<services::IConfigProvider> remoteConfig);
  // With the context's repositories and services.
  static std::shared_ptr<ClaimSkinPresenter> Create(framework::BaseScenePresenter<>& scenePresenter,
                                                    engine::Transform* transform, game::GameContext& context);

  // The video icon, the no-thanks button and the warning: off for the free claim.
  void FreeClaim(bool active);

  ClaimSkinView* View() const { return claimSkinView_.Get(); }
  // The skin on offer in the current showing; null when hidden or when none was found.
  const std::shared_ptr<game::SkinRuntime>& OfferedSkin() const { return skinRuntime_; }
  // This showing's claim costs no video.
  bool IsFreeClaim() const { return freeClaim_; }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;
  void OnHide() override;

private:
  void ClickClaimHandler();
  void RewardHandler();
  void ClickLoseItHandler();
  // The skin the completed level offers; null, logged, when there is none.
  std::shared_ptr<game::SkinRuntime> FindOfferedSkin(bool freeClaim) const;
  void KeepSkin();
  // The level complete screen wears the kept skin.
  void ShowOnLevelComplete(const std::string& skinName);
  static engine::Task<void> HideAfterReward(std::weak_ptr<BaseViewPresenter<>> weak, std::string skinName);

  game::SkinRepository& skinRepository_;
  const game::WorldRepository& worldRepository_;
  game::LevelProgression& levelProgression_;
  services::IAdAdapter& ads_;
  framework::ISaveManager& saveManager_;
  framework::DialogManager* dialogManager_;
  game::PlayerData& playerData_;
  std::shared_ptr<services::IAnalyticTracker> tracker_;
  framework::SpriteRepository* spriteRepository_;
  std::shared_ptr<services::IConfigProvider> remoteConfig_;

  // The view is a scene object: the presenter may outlive it.
  engine::Ref<ClaimSkinView> claimSkinView_;
  std::shared_ptr<game::SkinRuntime> skinRuntime_;
  bool freeClaim_ = false;
  RewardedGate gate_;
  engine::Subscription claimClick_;
  engine::Subscription loseItClick_;
};

} // namespace screens
