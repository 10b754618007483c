#pragma once

#include <cstddef>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/path/WaypointPath.h"

namespace engine::path {

// Moves its object's transform along a WaypointPath at a steady speed in scaled game
// time, from waypoint to waypoint, at the Update step. StartMove puts the object on the
// first waypoint and sets off; Pause holds it where it stands, for a while or until
// Resume, which carries on from there towards the same waypoint. Without a path, or on an
// empty one, nothing moves.
class WaypointMover : public Component {
public:
  static constexpr float Forever = std::numeric_limits<float>::infinity();

  WaypointPath* Path() const { return path_.Get(); }
  // Takes effect at the next StartMove.
  void SetPath(WaypointPath* path) { path_ = path; }
  float Speed() const { return speed_; }
  void SetSpeed(float unitsPerSecond) { speed_ = unitsPerSecond; }

  // On the first waypoint, heading for the second; not paused. False (logged) without a
  // path or on an empty one.
  [[nodiscard]] bool StartMove();
  // Ends the walk: the object stays where it is until the next StartMove.
  void Stop();
  // Holds the object for `seconds` of scaled time (Forever: until Resume); a pause
  // replaces a pause still running. Does nothing before StartMove.
  void Pause(float seconds = Forever);
  void Resume();

  bool IsStarted() const { return started_; }
  bool IsPaused() const { return started_ && paused_; }
  // Started, not paused, and not at the end of a path that stops there.
  bool IsMoving() const { return started_ && !paused_ && !finished_; }
  bool IsFinished() const { return finished_; }
  // The waypoint reached last, and the one it heads for.
  std::size_t CurrentWaypoint() const { return current_; }
  std::size_t TargetWaypoint() const { return target_; }
  // How far the object moved at the last Update (zero when it did not move).
  Vec3 Displacement() const { return displacement_; }

  // Each waypoint reached, with its index; StartMove reports the first.
  Event<std::size_t> OnWaypointReached;

  // One step of `delta` seconds, as Update runs it.
  void Advance(float delta);

protected:
  void Update() override;

private:
  // The waypoint after `target_`, turning back or round as the path says; false at the
  // end of a path that stops there.
  bool NextTarget(const WaypointPath& path);

  Ref<WaypointPath> path_;
  float speed_ = 1;
  bool started_ = false;
  bool paused_ = false;
  bool finished_ = false;
  float pauseLeft_ = Forever;
  std::size_t current_ = 0;
  std::size_t target_ = 0;
  int step_ = 1; // +1 forwards, -1 backwards (ping-pong)
  Vec3 displacement_{};
};

} // namespace engine::path
