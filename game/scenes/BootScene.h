#pragma once

#include "framework/controllers/BaseSceneController.h"
#include "framework/controllers/ISceneMemory.h"
#include "game/context/GameContext.h"
#include "game/scenes/BootPresenter.h"

namespace game {

// The game has just started: the scene being entered is the first after the boot scene.
class BootSceneMem : public framework::ISceneMemory {};
// A returning player has just started the game.
class ShowStartAd : public framework::ISceneMemory {};

// The starting scene: entered once after the context's initialization, it routes at once,
// a new player into the gameplay scene and a returning one to the menu (SceneRoutes).
class BootScene : public framework::BaseSceneController<GameContext, BootPresenter> {
public:
  void RequestAssets() override {}

protected:
  void OnEnter() override;
};

} // namespace game
