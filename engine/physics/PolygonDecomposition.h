#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct PolygonDecomposition {
  // Convex, counter-clockwise, at most the vertex limit each; together they cover the outline.
  std::vector<std::vector<Vec2>> pieces;
  // Fewer than three usable corners, no area, or a coordinate that is not a number: no pieces.
  bool degenerate = false;
  // The outline crosses itself; the pieces are a best effort.
  bool selfIntersecting = false;
};

// Splits a closed outline (either winding, concave allowed) into convex pieces: repeated and
// collinear corners are dropped, the outline is cut into triangles by ear clipping, and
// neighbouring triangles are merged back while the result stays convex and within
// `maxVertices` corners.
PolygonDecomposition DecomposePolygon(const std::vector<Vec2>& outline, int maxVertices = 8);

} // namespace engine
