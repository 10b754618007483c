#pragma once

#include <memory>

#include "framework/presenters/BaseScenePresenter.h"
#include "game/scenes/MenuScene.h"
#include "screens/common/ResourcePresenter.h"
#include "screens/home/MinimalHomePresenter.h"

namespace screens {

// The menu scene's screens: the home screen and the coin counter, both shown from the
// start, in the player's language.
class MenuScenePresenter : public framework::BaseScenePresenter<game::MenuScene> {
public:
  // Null when its view could not be made.
  const std::shared_ptr<MinimalHomePresenter>& Home() const { return home_; }
  const std::shared_ptr<ResourcePresenter>& Coins() const { return coins_; }

protected:
  void Initialize(game::MenuScene& scene) override;

private:
  std::shared_ptr<MinimalHomePresenter> home_;
  std::shared_ptr<ResourcePresenter> coins_;
};

} // namespace screens
