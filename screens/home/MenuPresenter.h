#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "game/scenes/MenuScene.h"
#include "screens/common/ResourcePresenter.h"
#include "screens/dailyrewards/DailyRewardsManager.h"

namespace screens {

// The menu scene's presenter: it builds every screen of the menu from the game context,
// registers them in a fixed order (which is the order of their one-time setups), shows the
// home screen and the coin counter, and marks the daily rewards as offered. The screens
// find each other through the lookup by type.
class MenuPresenter : public framework::BaseScenePresenter<game::MenuScene> {
public:
  void Hide() override;

  DailyRewardsManager* GetDailyRewardsManager() const { return dailyRewardsManager_.get(); }

protected:
  void Initialize(game::MenuScene& scene) override;

private:
  std::unique_ptr<DailyRewardsManager> dailyRewardsManager_;
  engine::Subscription levelSelectHiding_;
};

} // namespace screens
