/*
 * Builds the menu scene in code: a camera rig, a canvas that carries the menu presenter, and a
 * controller object that is given that presenter. The screens themselves are made later, in the
 * presenter's Initialize.
 */
#include "screens/home/MenuSceneContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/MenuScene.h"
#include "screens/common/SceneCamera.h"
#include "screens/home/MenuPresenter.h"

namespace screens {
void BuildMenuScene(engine::Scene& scene) {
  AddSceneCameraRig(scene, {0.12f, 0.16f, 0.26f, 1});

  engine::GameObject* canvas = scene.CreateGameObject("MenuCanvas");
  canvas->AddComponent<engine::ui::RectTransform>();
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<engine::ui::GraphicRaycaster>();
  auto* presenter = canvas->AddComponent<MenuPresenter>();

  // Made after the canvas, since it is handed the presenter that lives there.
  auto* controller = scene.CreateGameObject("MenuScene")->AddComponent<game::MenuScene>();
  controller->SetScenePresenter(presenter);
}

} // namespace screens
