#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class CameraFit;

// An authored camera shake: `vibrato` swings over `duration` seconds of game time, each
// turning about 180 degrees from the last, give or take up to `randomness` degrees,
// reaching `strength` world units on each axis; with `fadeOut` they shrink to nothing.
struct ShakePreset {
  float duration = 0.5f;
  Vec2 strength{0.3f, 0.3f};
  int vibrato = 10;
  float randomness = 90;
  bool fadeOut = true;

  static ShakePreset Of(float duration, float strength) { return {duration, {strength, strength}}; }
};

// The gameplay camera rig: moves its own transform (and so the camera on it or under
// it) to follow targets, zooms its game camera and shakes. It works in LateUpdate, after
// the frame's tweens have moved the targets.
//
// Follow: each axis goes to the average of the targets' world positions plus their
// offsets, weighted by their influence on that axis; an axis no target influences is
// left alone, and z is never changed. With a smooth speed of 0 the rig sits exactly on
// that point every frame; above 0 it closes the gap by 1 - e^(-speed * dt) each frame.
// Targets whose object is destroyed are dropped.
//
// Shake: an offset added on top of wherever the rig is, taken off again when it ends.
class CameraRig : public Component {
public:
  struct FollowTarget {
    Ref<Transform> target;
    Vec2 offset;
    float influenceH = 1;
    float influenceV = 1;
  };

  // The first enabled rig, in the order they were enabled; null when none.
  static CameraRig* Current();

  // The camera it zooms: the one set, else a camera on this object, else one below it,
  // else the main camera.
  void SetGameCamera(Camera* camera);
  Camera* GameCamera() const;
  // The camera-fit helper on this object, else on the game camera's object; may be null.
  CameraFit* Fit() const;

  float SmoothSpeed() const { return smoothSpeed_; }
  void SetSmoothSpeed(float speed) { smoothSpeed_ = speed; }

  // A target added again keeps its place and takes the new offset and influences.
  void AddFollowTarget(Transform* target, Vec2 offset = {}, float influenceH = 1, float influenceV = 1);
  // False when it was not a target.
  bool RemoveFollowTarget(const Transform* target);
  void RemoveAllFollowTargets() { targets_.clear(); }
  // The live targets, in the order they were added.
  std::vector<FollowTarget> FollowTargets() const;

  // Changes the game camera's orthographic size by `amount` (positive shows more of the
  // world) over `duration` seconds, from its size now; at once for 0 or less. A zoom still
  // running is replaced. The size never goes below kMinOrthographicSize.
  void Zoom(float amount, float duration, Ease ease = Ease::InOutQuad);
  bool IsZooming() const { return zoomTween_.IsActive(); }

  // Replaces a shake still running; a duration of 0 or less shakes nothing.
  void Shake(const ShakePreset& preset);
  void StopShake();
  bool IsShaking() const { return shaking_; }
  // The offset the shake has put on the rig this frame.
  Vec2 ShakeOffset() const { return applied_; }

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

private:
  Vec2 ShakeAt(float elapsed) const;
  // Where the rig would be without the shake.
  Vec3 Rest() const;
  // Puts the rig at `rest` plus the shake offset of this frame.
  void Place(Vec3 rest, Vec2 offset);

  std::vector<FollowTarget> targets_;
  float smoothSpeed_ = 0;
  Ref<Camera> camera_;
  Tween zoomTween_;

  ShakePreset shake_;
  std::vector<Vec2> swings_; // the shake's turning points, from rest back to rest
  float shakeElapsed_ = 0;
  bool shaking_ = false;
  Vec2 applied_;
  // Where the rig was put last, and its rest under the offset: while nothing else has
  // moved it, the rest is taken as it was, so offsets never wear it away by rounding.
  Vec3 placed_;
  Vec3 rest_;
};

} // namespace engine
