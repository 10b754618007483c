/*
 * Creates the mansion scene's camera rig, canvas and controller in code and links the controller
 * to its presenter.
 */
#include "mansion/scene/MansionSceneContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "mansion/scene/MansionScene.h"
#include "mansion/scene/MansionScenePresenter.h"
#include "screens/common/SceneCamera.h"

namespace mansion {
void BuildMansionScene(engine::Scene& scene) {
  screens::AddSceneCameraRig(scene, {0.55f, 0.78f, 0.93f, 1});
  engine::GameObject* canvas = scene.CreateGameObject("MansionCanvas");
  canvas->AddComponent<engine::ui::RectTransform>();
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<engine::ui::GraphicRaycaster>();
  // The presenter sits on the canvas object, so screens parented to its transform land under the
  // canvas.
  auto* presenter = canvas->AddComponent<MansionScenePresenter>();
  auto* controller = scene.CreateGameObject("MansionScene")->AddComponent<MansionScene>();
  // Controller and presenter are on different objects, so the link is made by hand.
  controller->SetScenePresenter(presenter);
}

} // namespace mansion
