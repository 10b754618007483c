/*
 * Moves a transform toward the weighted average of its targets and lays a shake offset over it.
 * Each LateUpdate takes the old offset off through Rest, moves that rest toward the goal, then has
 * Place write rest plus the new offset and remember both for the next frame. Shake only prepares a
 * list of turning points, between which ShakeAt interpolates. Zooming runs apart from this, as a
 * tween on the game camera. Enabled rigs share one list, from which Current takes the first that
 * is active.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/camera/CameraFit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

std::vector<Ref<CameraRig>>& EnabledRigs() {
  static std::vector<Ref<CameraRig>> rigs;
  return rigs;
}
void Forget(const CameraRig* rig) {
  // References that have died are swept out along with the rig asked for.
  std::erase_if(EnabledRigs(), [rig](const Ref<CameraRig>& r) { return !r || r.Get() == rig; });
}

} // namespace

CameraRig* CameraRig::Current() {
  for (const auto& ref : EnabledRigs()) {
    if (CameraRig* rig = ref.Get(); rig && rig->IsActiveAndEnabled()) return rig;
  }
  return nullptr;
}

void CameraRig::OnEnable() {
  // Forgetting first keeps a rig from being listed twice and puts one that is enabled again at the
  // end of the order.
  Forget(this);
  EnabledRigs().emplace_back(this);
}

void CameraRig::OnDisable() {
  Forget(this);
  // A rig that stops working must not leave the camera displaced.
  StopShake();
}

void CameraRig::OnDestroy() {
  Forget(this);
  // The zoom drives the camera, which may sit on another object and outlive the rig, so it is
  // ended by hand.
  zoomTween_.Kill();
}

void CameraRig::SetGameCamera(Camera* camera) { camera_ = Ref<Camera>(camera); }

Camera* CameraRig::GameCamera() const {
  if (Camera* camera = camera_.Get()) return camera;
  if (Camera* own = GetComponent<Camera>()) return own;
  if (Camera* below = Owner()->GetComponentInChildren<Camera>()) return below;
  return Camera::Main();
}

CameraFit* CameraRig::Fit() const {
  if (CameraFit* own = GetComponent<CameraFit>()) return own;
  Camera* camera = GameCamera();
  return camera ? camera->GetComponent<CameraFit>() : nullptr;
}

void CameraRig::AddFollowTarget(Transform* target, Vec2 offset, float influenceH, float influenceV) {
  if (!target) return;
  for (FollowTarget& existing : targets_) {
    if (existing.target.Get() == target) {
      existing = {existing.target, offset, influenceH, influenceV};
      return;
    }
  }
  targets_.push_back({Ref<Transform>(target), offset, influenceH, influenceV});
}

bool CameraRig::RemoveFollowTarget(const Transform* target) {
  if (!target) return false;
  return std::erase_if(targets_, [target](const FollowTarget& t) { return t.target.Get() == target; }) > 0;
}

std::vector<CameraRig::FollowTarget> CameraRig::FollowTargets() const {
  std::vector<FollowTarget> live;
  std::copy_if(targets_.begin(), targets_.end(), std::back_inserter(live),
               [](const FollowTarget& t) { return static_cast<bool>(t.target); });
  return live;
}

void CameraRig::Zoom(float amount, float duration, Ease ease) {
  // Killed before the camera is looked up, so a running zoom ends even when no camera is found.
  zoomTween_.Kill();
  Camera* camera = GameCamera();
  if (!camera) return;
  // From a size of 5, an amount of -6 would end at -1, so the end is raised to the minimum.
  const float end = std::max(camera->OrthographicSize() + amount, kMinOrthographicSize);
  if (!(duration > 0)) {
    camera->SetOrthographicSize(end);
    return;
  }
  Ref<Camera> target(camera);
  zoomTween_ = To<float>([target] { return target ? target->OrthographicSize() : 0.0f; },
                         [target](float size) {
                           if (target) target->SetOrthographicSize(size);
                         },
                         end, duration)
                   .SetEase(ease)
                   .SetTarget(TweenTarget(camera));
}

void CameraRig::Shake(const ShakePreset& preset) {
  StopShake();
  if (!(preset.duration > 0)) return;
  shake_ = preset;
  const int swings = std::max(1, preset.vibrato);
  // The list starts and ends at rest with vibrato - 1 peaks between: 10 swings make 11 points and
  // 10 equal segments. With fadeOut, peak k is scaled by 1 - k / 10, so the first reaches 0.9 of
  // the strength and the last 0.1. A single swing has no peak and moves nothing.
  swings_.assign(1, Vec2{});
  float angle = Random::Range(0.0f, 360.0f);
  for (int k = 1; k < swings; ++k) {
    const float amplitude = preset.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(swings) : 1.0f;
    swings_.push_back({std::cos(angle * math::Deg2Rad) * preset.strength.x * amplitude,
                       std::sin(angle * math::Deg2Rad) * preset.strength.y * amplitude});
    angle += 180.0f + Random::Range(-preset.randomness, preset.randomness);
  }
  swings_.push_back(Vec2{});
  shakeElapsed_ = 0;
  shaking_ = true;
}

void CameraRig::StopShake() {
  shaking_ = false;
  swings_.clear();
  if (applied_ != Vec2{}) Place(Rest(), {});
}

Vec3 CameraRig::Rest() const {
  const Vec3 at = GetTransform()->Position();
  if (applied_ == Vec2{}) return at;
  // When something else has moved the rig, that move is carried into the rest: with rest 5 and
  // offset 0.2 the rig was put at 5.2, and if it is now at 8.2 its rest is 8.
  return at == placed_ ? rest_ : at - Vec3(applied_);
}

Vec2 CameraRig::ShakeAt(float elapsed) const {
  // Needs at least two points, or the unsigned arithmetic wraps; Shake stores two or more before
  // it sets shaking_. At 0.47 of the duration with 10 segments, along is 4.7, which is 0.7 of the
  // way from point 4 to point 5.
  const std::size_t segments = swings_.size() - 1;
  const float along = math::Clamp01(elapsed / shake_.duration) * static_cast<float>(segments);
  const std::size_t index = std::min(static_cast<std::size_t>(along), segments - 1);
  return Vec2::Lerp(swings_[index], swings_[index + 1], along - static_cast<float>(index));
}

void CameraRig::Place(Vec3 rest, Vec2 offset) {
  placed_ = rest + Vec3(offset);
  GetTransform()->SetPosition(placed_);
  rest_ = rest;
  applied_ = offset;
}

void CameraRig::LateUpdate() {
  const float dt = Time::DeltaTime();
  Vec3 rest = Rest();
  bool moved = false;

  // Dropped first, so the loop below can use each target without a check.
  std::erase_if(targets_, [](const FollowTarget& t) { return !t.target; });
  float weightH = 0, weightV = 0;
  Vec2 goal;
  for (const FollowTarget& t : targets_) {
    const Vec3 at = t.target->Position();
    goal.x += (at.x + t.offset.x) * t.influenceH;
    goal.y += (at.y + t.offset.y) * t.influenceV;
    weightH += t.influenceH;
    weightV += t.influenceV;
  }
  // Without smoothing the rig lands exactly on the goal, with no rounding left over.
  const bool rigid = !(smoothSpeed_ > 0);
  // At speed 5 and a dt of 0.1 the share is 1 - e^(-0.5), about 0.39 of the gap. Two steps of 0.05
  // close the same part, so the pace toward a still goal does not depend on the frame rate.
  const float share = rigid ? 1.0f : 1.0f - std::exp(-smoothSpeed_ * dt);
  auto approach = [&](float from, float to) { return rigid ? to : from + (to - from) * share; };
  // The goal is a weighted sum until it is divided here: targets at 2 and 6 with influences 1 and
  // 3 give 20 / 4 = 5. The test also keeps a zero weight out of the division.
  if (weightH > 0) {
    rest.x = approach(rest.x, goal.x / weightH);
    moved = true;
  }
  if (weightV > 0) {
    rest.y = approach(rest.y, goal.y / weightV);
    moved = true;
  }

  Vec2 offset;
  if (shaking_) {
    shakeElapsed_ += dt;
    // The offset stays zero once the time is up, so the comparison below sees a change from the
    // last offset and puts the rig back at rest.
    if (shakeElapsed_ >= shake_.duration) {
      shaking_ = false;
      swings_.clear();
    } else {
      offset = ShakeAt(shakeElapsed_);
    }
  }
  if (moved || offset != applied_) Place(rest, offset);
}

} // namespace engine
