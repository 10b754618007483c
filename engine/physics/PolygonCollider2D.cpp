/*
 * Keeps a polygon collider's outlines and the convex pieces derived from them in step. Changes go
 * into paths_, then Split rebuilds pieces_ from all paths and calls ShapeChanged, and BuildShapes
 * feeds the pieces to a sink. pathsSet_ records that a caller chose the paths, which stops Awake
 * from replacing them with the default rectangle.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PolygonDecomposition.h"

namespace engine {

void PolygonCollider2D::SetPathCount(int count) {
  pathsSet_ = true;
  if (count < 0) {
    Log::Warning("PolygonCollider2D on '" + Owner()->Name() + "': path count " + std::to_string(count) +
                 " is negative; it is taken as 0");
    count = 0;
  }
  paths_.resize(static_cast<std::size_t>(count));
  Split();
}

std::vector<Vec2> PolygonCollider2D::GetPath(int index) const {
  if (index < 0 || index >= PathCount()) return {};
  return paths_[static_cast<std::size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
  pathsSet_ = true;
  if (index < 0 || index >= PathCount()) {
    Log::Warning("PolygonCollider2D on '" + Owner()->Name() + "': path " + std::to_string(index) +
                 " is out of range (" + std::to_string(PathCount()) + " paths); it is ignored");
    return;
  }
  // This result only decides which warning to log; Split decomposes the path again for the pieces.
  // An empty path is degenerate too but raises no warning.
  const PolygonDecomposition check = DecomposePolygon(points, ShapeSink2D::kMaxPolygonVertices);
  if (!points.empty() && check.degenerate) {
    Log::Warning("PolygonCollider2D on '" + Owner()->Name() + "': path " + std::to_string(index) +
                 " has no area (too few distinct corners); it adds no shape");
  } else if (check.selfIntersecting) {
    Log::Warning("PolygonCollider2D on '" + Owner()->Name() + "': path " + std::to_string(index) +
                 " crosses itself; its shape is approximate");
  }
  paths_[static_cast<std::size_t>(index)] = std::move(points);
  Split();
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  // The slot has to exist before SetPath, which would reject index 0 of an empty list. Paths after
  // the first stay as they are.
  if (paths_.empty()) paths_.resize(1);
  SetPath(0, std::move(points));
}

int PolygonCollider2D::TotalPointCount() const {
  int total = 0;
  for (const auto& path : paths_)
    total += static_cast<int>(path.size());
  return total;
}

void PolygonCollider2D::Awake() {
  if (pathsSet_) return;
  Vec2 center, size;
  if (!SpriteBounds(center, size)) {
    center = {};
    size = {1, 1};
  }
  // Half extents: centre (0, 0) and size (1, 1) give corners from (-0.5, -0.5) to (0.5, 0.5),
  // counter-clockwise.
  const Vec2 h = size * 0.5f;
  paths_ = {{{center.x - h.x, center.y - h.y},
             {center.x + h.x, center.y - h.y},
             {center.x + h.x, center.y + h.y},
             {center.x - h.x, center.y + h.y}}};
  Split();
}

void PolygonCollider2D::Split() {
  pieces_.clear();
  for (const auto& path : paths_) {
    // Binding to a member of the returned temporary keeps the whole result alive through the loop,
    // so its pieces can be moved out.
    for (auto& piece : DecomposePolygon(path, ShapeSink2D::kMaxPolygonVertices).pieces)
      pieces_.push_back(std::move(piece));
  }
  ShapeChanged();
}

void PolygonCollider2D::BuildShapes(ShapeSink2D& sink) const {
  // The offset is added here and not stored in pieces_, so a new offset needs no new
  // decomposition.
  const Vec2 o = Offset();
  std::vector<Vec2> shifted;
  for (const auto& piece : pieces_) {
    shifted.clear();
    for (Vec2 p : piece)
      shifted.push_back(p + o);
    sink.AddConvex(shifted);
  }
}

} // namespace engine
