#pragma once

#include <memory>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "game/context/GameContext.h"

namespace screens {

// Decides when the daily rewards are due. In the game's flow only ShowUI runs: the first
// visit of the menu marks the rewards as offered. The timed steps are whole but have no
// caller, so nothing in the game shows the screen.
class DailyRewardsManager {
public:
  DailyRewardsManager(game::GameContext& context, framework::BaseScenePresenter<>& scenePresenter);
  ~DailyRewardsManager();
  DailyRewardsManager(const DailyRewardsManager&) = delete;
  DailyRewardsManager& operator=(const DailyRewardsManager&) = delete;

  // When the rewards were not offered yet and the scene has the screen: marks them offered
  // and saves. It does not show the screen.
  void ShowUI();
  // Stops a running countdown.
  void CancleCountDown();
  // After the sheet's "TimeFirstClaimDailyRewards" minutes since the first start on level 1,
  // shows the screen when the scene has it and the rewards are still not offered.
  void ShowDailyRewardsFirstTime();
  // Due again once more than the sheet's "DailyLoginElapsedTime" hours have passed since
  // the last play.
  void UpdateTimeDailyRewardsClaim();

private:
  static engine::Task<void> CountDown(engine::Ref<engine::Component> scenePresenter,
                                      engine::Ref<game::GameContext> context, engine::CancellationToken token);
  bool HasScreen() const;

  game::GameContext& context_;
  engine::Ref<engine::Component> scenePresenter_;
  std::unique_ptr<engine::CancellationTokenSource> cancellationTokenSource_;
};

} // namespace screens
