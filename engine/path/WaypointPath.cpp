/*
 * Answers where a path's waypoints lie in the world and how far a point is from the path.
 * Distances are measured on transformed waypoints, so the object's scale and rotation count.
 */
#include "engine/path/WaypointPath.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"

namespace engine::path {
namespace {

float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float length = ab.SqrLength();
  // Coinciding ends would divide by zero below.
  if (length <= 0) return Vec3::Distance(p, a);
  const float t = math::Clamp01(Vec3::Dot(p - a, ab) / length);
  return Vec3::Distance(p, a + ab * t);
}

} // namespace

Vec3 WaypointPath::WaypointPosition(std::size_t index) const {
  const Transform* transform = GetTransform();
  if (index >= points_.size()) return transform->Position();
  return transform->TransformPoint(points_[index]);
}

float WaypointPath::DistanceTo(Vec3 point) const {
  if (points_.empty()) return std::numeric_limits<float>::infinity();
  float best = Vec3::Distance(point, WaypointPosition(0));
  // An open path of n points has n - 1 segments; one point has none, which leaves the distance to
  // waypoint 0.
  const std::size_t segments = IsClosed() ? points_.size() : points_.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    best = std::min(best, DistanceToSegment(point, WaypointPosition(i), WaypointPosition((i + 1) % points_.size())));
  }
  return best;
}

} // namespace engine::path
