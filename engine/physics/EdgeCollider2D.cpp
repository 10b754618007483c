/*
 * Gives a collider the shape of an open line, passing its offset points to the sink as a chain of
 * edges.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

bool EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  // Too few points are refused without a log message; non-finite ones are logged.
  if (points.size() < 2) return false;
  const bool finite =
      std::all_of(points.begin(), points.end(), [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
  if (!finite) {
    Log::Warning("EdgeCollider2D on '" + Owner()->Name() + "': a point is not finite; the points are left unchanged");
    return false;
  }
  points_ = std::move(points);
  ShapeChanged();
  return true;
}

void EdgeCollider2D::BuildShapes(ShapeSink2D& sink) const {
  const Vec2 o = Offset();
  std::vector<Vec2> shifted;
  shifted.reserve(points_.size());
  // The offset is added to a copy, so Points still returns what was set.
  for (Vec2 p : points_)
    shifted.push_back(p + o);
  sink.AddEdges(shifted);
}

} // namespace engine
