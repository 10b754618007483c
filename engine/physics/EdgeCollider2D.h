#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// An open line through its points (two-sided: bodies hit it from either side). It has no
// area, so point queries never find it. Starts as a 1-unit line along x.
class EdgeCollider2D : public Collider2D {
public:
  EdgeCollider2D() = default;

  const std::vector<Vec2>& Points() const { return points_; }
  // False, keeping the old points, for fewer than two points or any that is not finite. Points
  // closer together than the solver can take are merged when the shapes are built.
  bool SetPoints(std::vector<Vec2> points);
  int PointCount() const { return static_cast<int>(points_.size()); }
  int EdgeCount() const { return points_.empty() ? 0 : PointCount() - 1; }

protected:
  void BuildShapes(ShapeSink2D& sink) const override;

private:
  std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

} // namespace engine
