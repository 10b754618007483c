#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::path {

// What a mover does at the end of the path: go round to the first waypoint again (the
// path is closed), turn back along it, or stop at the last waypoint.
enum class PathLoop { Loop = 0, PingPong = 1, Once = 2 };

// A path of waypoints, given in its object's local space so that the path moves with its
// object, followed by WaypointMover components. An empty path has no waypoint; a path of
// one waypoint is a single place.
class WaypointPath : public Component {
public:
  const std::vector<Vec3>& LocalWaypoints() const { return points_; }
  void SetLocalWaypoints(std::vector<Vec3> points) { points_ = std::move(points); }
  void AddLocalWaypoint(Vec3 point) { points_.push_back(point); }
  std::size_t WaypointCount() const { return points_.size(); }
  // The world position of waypoint `index`; the object's own position when out of range.
  Vec3 WaypointPosition(std::size_t index) const;

  PathLoop Loop() const { return loop_; }
  void SetLoop(PathLoop loop) { loop_ = loop; }
  // A closed path also runs from its last waypoint back to its first.
  bool IsClosed() const { return loop_ == PathLoop::Loop && points_.size() > 2; }

  // The shortest world distance from `point` to the path's segments (to its only
  // waypoint for a one-point path); infinite for an empty path.
  float DistanceTo(Vec3 point) const;

private:
  std::vector<Vec3> points_;
  PathLoop loop_ = PathLoop::PingPong;
};

} // namespace engine::path
