#include "screens/home/MenuSceneContent.h"

#include "engine/camera/CameraFit.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenTransitionEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "framework/context/TransitionFxController.h"
#include "game/scenes/MenuScene.h"
#include "screens/home/MenuPresenter.h"

namespace screens {
namespace {

// 6.4 units above and below the centre: one unit is 100 reference pixels.
constexpr float kOrthographicSize = 6.4f;

void AddCamera(engine::Scene& scene) {
  // Under a rig, which the mansion screen zooms out to show the whole mansion.
  engine::GameObject* rig = scene.CreateGameObject("CameraRig");
  rig->AddComponent<engine::CameraRig>();
  auto* fit = rig->AddComponent<engine::CameraFit>();
  fit->SetAxis(engine::FitAxis::Height);
  fit->SetUnitsSize(2 * kOrthographicSize);
  engine::GameObject* object = scene.CreateGameObject("Main Camera");
  object->GetTransform()->SetParent(rig->GetTransform(), false);
  object->SetTag(engine::Camera::MainCameraTag);
  object->GetTransform()->SetLocalPosition({0, 0, -10});
  auto* camera = object->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(kOrthographicSize);
  camera->SetBackgroundColor({0.12f, 0.16f, 0.26f, 1});
  // Scene changes cover and uncover the screen through it.
  auto* effect = object->AddComponent<engine::ScreenTransitionEffect>();
  object->AddComponent<framework::TransitionFxController>()->screenTransition = effect;
}

} // namespace

void BuildMenuScene(engine::Scene& scene) {
  AddCamera(scene);

  engine::GameObject* canvas = scene.CreateGameObject("MenuCanvas");
  canvas->AddComponent<engine::ui::RectTransform>();
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<engine::ui::GraphicRaycaster>();
  auto* presenter = canvas->AddComponent<MenuPresenter>();

  auto* controller = scene.CreateGameObject("MenuScene")->AddComponent<game::MenuScene>();
  controller->SetScenePresenter(presenter);
}

} // namespace screens
