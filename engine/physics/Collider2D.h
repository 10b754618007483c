#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "engine/physics/ShapeSink2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2D;
class Rigidbody2D;

// Base of the 2D colliders. A collider belongs to the rigid body on its object or on the
// nearest ancestor; without one it is static. It takes part in physics while it is enabled on
// an active object and a Physics2D runs. Geometry is in the object's local space (so it turns
// and scales with the transform), shifted by `Offset`.
class Collider2D : public Component {
public:
  ~Collider2D() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  // Null: the rigid body's material, else the default (friction 0.4, no bounce).
  const std::shared_ptr<PhysicsMaterial2D>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

  // The rigid body that carries it, or null when it is static (or not in a world).
  Rigidbody2D* AttachedRigidbody();
  // World box around its shapes, with this frame's transforms; empty without shapes.
  Bounds2D Bounds();
  bool OverlapPoint(Vec2 point);
  // Solid pieces the world holds for it now; a concave outline gives several.
  int ShapeCount();
  // Touching (or, for triggers, overlapping) at the last physics step.
  bool IsTouching(const Collider2D& other) const;

protected:
  Collider2D() = default;

  void OnEnable() override;
  void OnDisable() override;

  // Adds the shapes in collider space, offset applied; the sink maps them to the body.
  virtual void BuildShapes(ShapeSink2D& sink) const = 0;
  // Subclasses call it when their geometry changes.
  void ShapeChanged();
  // The local rectangle drawn by a sprite renderer on the same object, for default sizes.
  bool SpriteBounds(Vec2& center, Vec2& size) const;
  bool OffsetWasSet() const { return offsetSet_; }
  // A default offset that a later SetOffset overrides.
  void SetDefaultOffset(Vec2 offset);

private:
  friend class Physics2D;
  friend class Rigidbody2D;

  Physics2D* world_ = nullptr;
  Rigidbody2D* attached_ = nullptr;
  b2Body* ownBody_ = nullptr; // the static body of a collider without a rigid body
  std::vector<b2Fixture*> fixtures_;
  Affine2D builtToBody_;
  Vec3 syncedPosition_;
  float syncedAngle_ = 0;
  int builtLayer_ = 0;
  bool dirty_ = true;
  bool attachPending_ = true;
  // The rigid body found above it, kept while the hierarchy and the registered bodies
  // stay the same.
  Rigidbody2D* bodyAbove_ = nullptr;
  std::uint64_t bodyAboveHierarchy_ = 0;
  std::uint64_t bodyAboveBodies_ = 0;

  bool isTrigger_ = false;
  bool offsetSet_ = false;
  Vec2 offset_{};
  std::shared_ptr<PhysicsMaterial2D> material_;
};

} // namespace engine
