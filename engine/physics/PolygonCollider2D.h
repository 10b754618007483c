#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// One or more closed outlines, each solid on its own (they do not cut holes in each other).
// Outlines may be concave and wound either way: the world gets convex pieces of them. Unless
// paths are set before it wakes, it takes the rectangle of a sprite drawn by its object, else a
// 1 × 1 square.
class PolygonCollider2D : public Collider2D {
public:
  PolygonCollider2D() = default;

  int PathCount() const { return static_cast<int>(paths_.size()); }
  // New paths are empty; paths beyond the count are dropped.
  void SetPathCount(int count);
  // Empty for an index out of range.
  std::vector<Vec2> GetPath(int index) const;
  // Logged and ignored for an index out of range; an outline that cannot be made solid (too
  // few distinct corners, no area) is logged and adds no shape.
  void SetPath(int index, std::vector<Vec2> points);
  // Path 0, made when there is none.
  std::vector<Vec2> Points() const { return GetPath(0); }
  void SetPoints(std::vector<Vec2> points);
  int TotalPointCount() const;
  // The convex pieces the outlines were split into, in collider space before the offset.
  const std::vector<std::vector<Vec2>>& ConvexPieces() const { return pieces_; }

protected:
  void Awake() override;
  void BuildShapes(ShapeSink2D& sink) const override;

private:
  void Split();

  std::vector<std::vector<Vec2>> paths_;
  std::vector<std::vector<Vec2>> pieces_;
  bool pathsSet_ = false;
};

} // namespace engine
