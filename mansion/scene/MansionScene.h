#pragma once

#include "framework/controllers/BaseSceneController.h"
#include "game/context/GameContext.h"

namespace mansion {

// The mansion scene's controller. The record left by the screen that loaded the scene
// (the intro, a rent collection, a renter moving in, or none) decides what is shown; the
// records steer one visit and are forgotten when the scene is left.
class MansionScene : public framework::BaseSceneController<game::GameContext> {
public:
  void RequestAssets() override {}
  void Exit(bool reload) override;

protected:
  void AfterPresenterInitialization() override;
};

} // namespace mansion
