#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle around the offset. The radius scales with the larger of the object's x and y
// scales. Unless a radius is set before it wakes, it encloses a sprite drawn by its object's
// longer side, else 0.5.
class CircleCollider2D : public Collider2D {
public:
  CircleCollider2D() = default;

  float Radius() const { return radius_; }
  // Negative radii count as their magnitude.
  void SetRadius(float radius);

protected:
  void Awake() override;
  void BuildShapes(ShapeSink2D& sink) const override;

private:
  float radius_ = 0.5f;
  bool radiusSet_ = false;
};

} // namespace engine
