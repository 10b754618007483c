/*
 * Forwards camera calls to the current rig, its camera or its fit, looked up afresh each time so
 * that no pointer is kept between calls. The lookups pass their result through Found, which
 * reports a missing part through Missing and returns null, so the public methods only test for
 * null before they act.
 */
#include "framework/services/GameplayCamera.h"

#include "engine/camera/CameraFit.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace framework {
namespace {
constexpr const char* kNoRig = "No camera rig in the scene";
constexpr const char* kNoCamera = "The camera rig has no camera";
constexpr const char* kNoFit = "The camera rig has no camera fit";
} // namespace

void GameplayCamera::Missing(const char* what) {
  // Compares addresses, not text, so callers must pass the shared constants above. Only the last
  // missing part is remembered.
  if (lastMissing_ == what) return;
  lastMissing_ = what;
  engine::Log::Error(what);
}

template <class T> T* GameplayCamera::Found(T* part, const char* what) {
  if (part) {
    // Forgetting the last report here lets a part that is lost again later be logged again.
    lastMissing_ = nullptr;
  } else {
    Missing(what);
  }
  return part;
}

engine::CameraRig* GameplayCamera::Rig() { return Found(engine::CameraRig::Current(), kNoRig); }

engine::Camera* GameplayCamera::GameCamera() {
  // Asks for the rig directly instead of through Rig(): success there would clear lastMissing_,
  // and a rig without a camera would then be logged on every call.
  engine::CameraRig* rig = engine::CameraRig::Current();
  // A bare nullptr gives the template nothing to deduce T from, so the type is spelled out.
  return rig ? Found(rig->GameCamera(), kNoCamera) : Found<engine::Camera>(nullptr, kNoRig);
}

engine::CameraFit* GameplayCamera::Fit() {
  engine::CameraRig* rig = engine::CameraRig::Current();
  return rig ? Found(rig->Fit(), kNoFit) : Found<engine::CameraFit>(nullptr, kNoRig);
}

void GameplayCamera::SetSmoothSpeed(float smooth) {
  if (engine::CameraRig* rig = Rig()) rig->SetSmoothSpeed(smooth);
}

void GameplayCamera::Shake(const engine::ShakePreset& preset) {
  if (engine::CameraRig* rig = Rig()) rig->Shake(preset);
}

void GameplayCamera::Zoom(float amount, float duration) {
  // A camera was found, so there is a current rig and it needs no second null test. Going through
  // GameCamera also gets a rig without a camera logged.
  if (GameCamera()) engine::CameraRig::Current()->Zoom(amount, duration, engine::Ease::InOutQuad);
}

float GameplayCamera::Size() {
  engine::Camera* camera = GameCamera();
  // Callers that divide by the size must test for 0 first.
  return camera ? camera->OrthographicSize() : 0.0f;
}

void GameplayCamera::SetFollowTarget(engine::Transform* target, float offsetX, float offsetY) {
  if (engine::CameraRig* rig = Rig()) rig->AddFollowTarget(target, {offsetX, offsetY}, 1, 1);
}

void GameplayCamera::RemoveFollowTarget(engine::Transform* target) {
  if (engine::CameraRig* rig = Rig()) rig->RemoveFollowTarget(target);
}

void GameplayCamera::SetBackgroundColor(engine::Color color) {
  if (engine::Camera* camera = GameCamera()) camera->SetBackgroundColor(color);
}

void GameplayCamera::ComputeResolution() {
  if (engine::CameraFit* fit = Fit()) fit->ComputeResolution();
}

void GameplayCamera::SetUnitsSize(float size) {
  if (engine::CameraFit* fit = Fit()) fit->SetUnitsSize(size);
}

engine::Vec3 GameplayCamera::WorldToScreenPoint(engine::Vec3 world) {
  engine::Camera* camera = GameCamera();
  return camera ? camera->WorldToScreenPoint(world) : engine::Vec3{};
}

} // namespace framework
