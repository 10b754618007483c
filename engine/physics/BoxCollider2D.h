#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle centred on the offset. Unless a size is set before it wakes, it takes the size
// and centre of a sprite drawn by its object, else 1 × 1.
class BoxCollider2D : public Collider2D {
public:
  BoxCollider2D() = default;

  Vec2 Size() const { return size_; }
  // Negative sizes count as their magnitude.
  void SetSize(Vec2 size);

protected:
  void Awake() override;
  void BuildShapes(ShapeSink2D& sink) const override;

private:
  Vec2 size_{1, 1};
  bool sizeSet_ = false;
};

} // namespace engine
