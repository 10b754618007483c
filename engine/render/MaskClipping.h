#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// The area a sprite mask covers on screen this frame: a convex quad in screen pixels
// (either winding). Without a custom range it reaches every masked world item; with one,
// the items sorted above (backLayer, backOrder) and up to (frontLayer, frontOrder).
struct MaskShape {
  std::array<Vec2, 4> corners;
  bool customRange = false;
  int backLayer = 0, backOrder = 0;
  int frontLayer = 0, frontOrder = 0;
};

bool MaskReaches(const MaskShape& mask, int layer, int order);

// Cuts `item` to what its mask interaction lets show: the part inside the union of the
// masks that reach it, or the part outside all of them. Geometry is cut, not pixels, so a
// mask's shape is its quad. A cut item becomes a triangle list. False when nothing of the
// item is left to draw; an item with no interaction is left as it is.
bool ApplySpriteMasks(DrawItem& item, const std::vector<MaskShape>& masks);

} // namespace engine
