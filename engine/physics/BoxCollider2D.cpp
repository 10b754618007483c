/*
 * Gives a collider a rectangular shape, sized by SetSize or, failing that, by the object's sprite
 * on waking.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
    Log::Warning("BoxCollider2D on '" + Owner()->Name() + "': size is not finite; it is left unchanged");
    return;
  }
  // Set even when the size is unchanged, so that Awake keeps an explicit 1 × 1.
  sizeSet_ = true;
  if (size_ == size) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::Awake() {
  if (sizeSet_) return;
  Vec2 center, size;
  if (!SpriteBounds(center, size)) return;
  size_ = size;
  if (!OffsetWasSet()) SetDefaultOffset(center);
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeSink2D& sink) const {
  const Vec2 h{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f};
  const Vec2 o = Offset();
  // Corners run counter-clockwise; size 2 × 4 at offset (1, 0) spans (0, -2) to (2, 2).
  sink.AddConvex({{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}});
}

} // namespace engine
