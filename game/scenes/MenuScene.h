#pragma once

#include "framework/controllers/BaseSceneController.h"
#include "game/context/GameContext.h"

namespace game {

// The menu scene's controller; its screens belong to the menu's scene presenter.
class MenuScene : public framework::BaseSceneController<GameContext> {
public:
  void RequestAssets() override {}

protected:
  // The first scene after boot has been entered: the boot record goes.
  void OnEnter() override;
};

// Marks popup content in a scene; it has no behaviour of its own.
class PopupController : public engine::Component {};

} // namespace game
