#pragma once

#include "framework/controllers/BaseSceneController.h"
#include "framework/controllers/ISceneMemory.h"
#include "game/context/GameContext.h"

#include <optional>
#include <typeindex>

namespace game {

// The game has just started: the scene being entered is the first after the boot scene.
class BootSceneMem : public framework::ISceneMemory {};
// A returning player has just started the game.
class ShowStartAd : public framework::ISceneMemory {};

// The starting scene: entered once after the context's initialization, it routes at once,
// a new player into the gameplay scene and a returning one to the menu.
class BootScene : public framework::BaseSceneController<GameContext> {
public:
  // The scenes it routes to, by controller type. The gameplay and menu controllers live
  // above this layer, so the composition names them.
  template <class TGameplay, class TMenu> static void SetRoutes() {
    SetRoutes(std::type_index(typeid(TGameplay)), std::type_index(typeid(TMenu)));
  }
  static void SetRoutes(std::type_index gameplay, std::type_index menu);

  void RequestAssets() override {}

protected:
  void OnEnter() override;
};

} // namespace game
