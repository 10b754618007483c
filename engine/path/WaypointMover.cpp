/*
 * Walks an object along its path by spending a distance of speed times delta each update, carrying
 * what is left past a waypoint on to the next. StartMove has to succeed before Advance, Pause or
 * Resume do anything. Advance reports each waypoint reached and asks NextTarget where to go from
 * there.
 */
#include "engine/path/WaypointMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine::path {

bool WaypointMover::StartMove() {
  WaypointPath* path = path_.Get();
  if (!path || path->WaypointCount() == 0) {
    Log::Warning("WaypointMover on " + Owner()->Name() + " has no waypoints to follow");
    started_ = false;
    return false;
  }
  started_ = true;
  paused_ = false;
  pauseLeft_ = Forever;
  step_ = 1;
  current_ = 0;
  // A single waypoint is both start and goal, so the walk is finished as soon as it starts.
  target_ = path->WaypointCount() > 1 ? 1 : 0;
  finished_ = path->WaypointCount() == 1;
  displacement_ = {};
  GetTransform()->SetPosition(path->WaypointPosition(0));
  OnWaypointReached.Invoke(0);
  return true;
}

void WaypointMover::Stop() {
  started_ = false;
  paused_ = false;
  displacement_ = {};
}

void WaypointMover::Pause(float seconds) {
  if (!started_) return;
  paused_ = true;
  // NaN and negative waits end at the next step.
  pauseLeft_ = seconds > 0 ? seconds : 0;
}

void WaypointMover::Resume() {
  if (!started_) return;
  paused_ = false;
  pauseLeft_ = Forever;
}

void WaypointMover::Update() { Advance(Time::DeltaTime()); }

bool WaypointMover::NextTarget(const WaypointPath& path) {
  const std::size_t count = path.WaypointCount();
  if (count < 2) return false;
  switch (path.Loop()) {
  case PathLoop::Loop: target_ = (target_ + 1) % count; return true;
  case PathLoop::PingPong:
    // Turns round before stepping, so the index stays in range: with 3 waypoints and target 2
    // going forwards, step_ becomes -1 and the target 1. At target 0 going backwards it turns to
    // 1.
    if ((step_ > 0 && target_ + 1 >= count) || (step_ < 0 && target_ == 0)) step_ = -step_;
    target_ = step_ > 0 ? target_ + 1 : target_ - 1;
    return true;
  case PathLoop::Once:
    if (target_ + 1 >= count) return false;
    ++target_;
    return true;
  }
  return false;
}

void WaypointMover::Advance(float delta) {
  displacement_ = {};
  if (!started_) return;
  if (paused_) {
    if (pauseLeft_ == Forever) return;
    // With 0.1 s of pause left and a delta of 0.25, this gives -0.15, so 0.15 s of walking remain.
    pauseLeft_ -= delta;
    if (pauseLeft_ > 0) return;
    // The rest of the frame is spent walking again.
    delta = -pauseLeft_;
    Resume();
  }
  WaypointPath* path = path_.Get();
  if (finished_ || !path || path->WaypointCount() == 0 || !(speed_ > 0) || !(delta > 0)) return;
  Transform* transform = GetTransform();
  const Vec3 start = transform->Position();
  Vec3 at = start;
  float left = speed_ * delta;
  // Waypoints on top of each other are passed without distance; the bound keeps a path of
  // one repeated point from turning forever within a frame.
  for (std::size_t turns = 0; turns <= 2 * path->WaypointCount() && left > 0; ++turns) {
    // The waypoints can be replaced by a shorter list during the walk, so the target is brought
    // back into range.
    if (target_ >= path->WaypointCount()) target_ = path->WaypointCount() - 1;
    const Vec3 goal = path->WaypointPosition(target_);
    const Vec3 towards = goal - at;
    const float distance = towards.Length();
    // With 1 unit left and the goal 0.4 away, the waypoint is reached and 0.6 goes towards the
    // next one.
    if (distance > left) {
      at += towards * (left / distance);
      left = 0;
      break;
    }
    at = goal;
    left -= distance;
    current_ = target_;
    OnWaypointReached.Invoke(current_);
    if (!started_ || paused_) break; // a handler stopped or paused it
    if (!NextTarget(*path)) {
      finished_ = true;
      break;
    }
  }
  transform->SetPosition(at);
  displacement_ = at - start;
}

} // namespace engine::path
