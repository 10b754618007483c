#pragma once

#include "framework/services/IGameplayCamera.h"

namespace engine {
class Camera;
class CameraFit;
class CameraRig;
} // namespace engine

namespace framework {

// The gameplay camera service over the camera rig of the running scene, looked up at
// each call. A scene without a rig (or a rig without a camera or camera fit) makes
// the calls do nothing, logged once until it has one again; WorldToScreenPoint then
// answers the origin.
class GameplayCamera final : public IGameplayCamera {
public:
  void SetSmoothSpeed(float smooth) override;
  void Shake(const engine::ShakePreset& preset) override;
  void Zoom(float amount, float duration) override;
  float Size() override;
  void SetFollowTarget(engine::Transform* target, float offsetX, float offsetY) override;
  void RemoveFollowTarget(engine::Transform* target) override;
  void SetBackgroundColor(engine::Color color) override;
  void ComputeResolution() override;
  void SetUnitsSize(float size) override;
  engine::Vec3 WorldToScreenPoint(engine::Vec3 world) override;

private:
  engine::CameraRig* Rig();
  engine::Camera* GameCamera();
  engine::CameraFit* Fit();
  // Logs `what` unless it was the last thing missing.
  void Missing(const char* what);
  template <class T> T* Found(T* part, const char* what);

  // Only to keep a units-size tween from writing the same line every frame.
  const char* lastMissing_ = nullptr;
};

} // namespace framework
