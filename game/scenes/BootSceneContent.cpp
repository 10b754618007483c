/*
 * Assembles the boot scene by putting presenter and controller on one object and linking them, so
 * the controller has its presenter before the caller gets it.
 */
#include "game/scenes/BootSceneContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/scenes/BootPresenter.h"
#include "game/scenes/BootScene.h"

namespace game {

BootScene& BuildBootScene(engine::Scene& scene) {
  engine::GameObject* object = scene.CreateGameObject("BootScene");
  auto* presenter = object->AddComponent<BootPresenter>();
  auto* controller = object->AddComponent<BootScene>();
  controller->SetScenePresenter(presenter);
  return *controller;
}

} // namespace game
