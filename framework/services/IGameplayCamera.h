#pragma once

#include "engine/camera/CameraRig.h"
#include "engine/core/Math.h"
#include "framework/ServiceLocator.h"

namespace engine {
class Transform;
}

namespace framework {

// The camera of the running scene's camera rig, in the game's terms.
class IGameplayCamera : public IService {
public:
  // 0 follows rigidly; above 0 the camera catches up by that rate per second.
  virtual void SetSmoothSpeed(float smooth) = 0;
  virtual void Shake(const engine::ShakePreset& preset) = 0;
  // Adds `amount` to the camera's size (half the visible world height), eased in and out
  // over `duration` seconds; at once for 0. Replaces a zoom still running.
  virtual void Zoom(float amount, float duration) = 0;
  // The camera's size now (half the visible world height); 0 without a camera.
  virtual float Size() = 0;
  // Follows the target, with the offset added to its position.
  virtual void SetFollowTarget(engine::Transform* target, float offsetX, float offsetY) = 0;
  virtual void RemoveFollowTarget(engine::Transform* target) = 0;
  virtual void SetBackgroundColor(engine::Color color) = 0;
  // Refits the camera to the stored units size and the current screen.
  virtual void ComputeResolution() = 0;
  // Stores the number of world units the camera is fitted to, without refitting.
  virtual void SetUnitsSize(float size) = 0;
  // Pixels from the bottom left of the screen; z is the depth in front of the camera.
  virtual engine::Vec3 WorldToScreenPoint(engine::Vec3 world) = 0;
};

} // namespace framework
