/*
 * Builds two nested objects: a rig that carries the fit component and, under it, the orthographic
 * camera with its transition effect. Both are sized from the same constant, so the fitted height
 * and the camera's view agree.
 */
#include "screens/common/SceneCamera.h"

#include "engine/camera/CameraFit.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenTransitionEffect.h"
#include "framework/context/TransitionFxController.h"

namespace screens {

void AddSceneCameraRig(engine::Scene& scene, engine::Color background) {
  engine::GameObject* rig = scene.CreateGameObject("CameraRig");
  rig->AddComponent<engine::CameraRig>();
  auto* fit = rig->AddComponent<engine::CameraFit>();
  fit->SetAxis(engine::FitAxis::Height);
  // An orthographic size is half the view height, so the fit gets double: 2 * 6.4 = 12.8 units.
  fit->SetUnitsSize(2 * kSceneOrthographicSize);
  engine::GameObject* object = scene.CreateGameObject("Main Camera");
  object->GetTransform()->SetParent(rig->GetTransform(), false);
  object->SetTag(engine::Camera::MainCameraTag);
  object->GetTransform()->SetLocalPosition({0, 0, -10});
  auto* camera = object->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(kSceneOrthographicSize);
  camera->SetBackgroundColor(background);
  auto* effect = object->AddComponent<engine::ScreenTransitionEffect>();
  // The controller is handed the effect on its own object, so the effect has to be added first.
  object->AddComponent<framework::TransitionFxController>()->screenTransition = effect;
}

} // namespace screens
