#include "mansion/scene/MansionSceneContent.h"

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
#include "mansion/scene/MansionScene.h"
#include "mansion/scene/MansionScenePresenter.h"

namespace mansion {
namespace {

constexpr float kOrthographicSize = 6.4f;

void AddCameraRig(engine::Scene& scene) {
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
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(kOrthographicSize);
  camera->SetBackgroundColor({0.55f, 0.78f, 0.93f, 1});
  auto* effect = object->AddComponent<engine::ScreenTransitionEffect>();
  object->AddComponent<framework::TransitionFxController>()->screenTransition = effect;
}

} // namespace

void BuildMansionScene(engine::Scene& scene) {
  AddCameraRig(scene);
  engine::GameObject* canvas = scene.CreateGameObject("MansionCanvas");
  canvas->AddComponent<engine::ui::RectTransform>();
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<engine::ui::GraphicRaycaster>();
  auto* presenter = canvas->AddComponent<MansionScenePresenter>();
  auto* controller = scene.CreateGameObject("MansionScene")->AddComponent<MansionScene>();
  controller->SetScenePresenter(presenter);
}

} // namespace mansion
