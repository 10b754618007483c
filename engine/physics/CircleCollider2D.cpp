/*
 * Gives a collider a circular shape, with its radius set by SetRadius or taken from the object's
 * sprite on waking.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  if (!std::isfinite(radius)) {
    Log::Warning("CircleCollider2D on '" + Owner()->Name() + "': radius is not finite; it is left unchanged");
    return;
  }
  // Set before the equality test, so an explicit 0.5 also stops Awake from replacing it.
  radiusSet_ = true;
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::Awake() {
  if (radiusSet_) return;
  Vec2 center, size;
  if (!SpriteBounds(center, size)) return;
  // A 2 × 3 sprite gives 1.5.
  radius_ = std::fmax(size.x, size.y) * 0.5f;
  if (!OffsetWasSet()) SetDefaultOffset(center);
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeSink2D& sink) const { sink.AddCircle(Offset(), std::fabs(radius_)); }

} // namespace engine
