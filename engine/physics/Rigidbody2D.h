#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes2D.h"

class b2Body;

namespace engine {

class Collider2D;
class GameObject;
class Physics2D;

// Makes its object (and the colliders on it and below it) a body of the 2D physics world.
// Dynamic bodies fall with gravity × GravityScale and react to contacts; kinematic bodies move
// only by their velocity or MovePosition; static ones do not move. One per object: a second one
// on the same object stays out of the world (logged). Settings made before the body is in a
// world are kept and applied when it joins. Angles are in degrees, counter-clockwise.
class Rigidbody2D : public Component {
public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  // The object's rigid body, added when it has none.
  static Rigidbody2D* Ensure(GameObject& object);

  RigidbodyType2D BodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool IsKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  // True makes it kinematic, false dynamic.
  void SetIsKinematic(bool kinematic);

  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Kilograms, above zero; the inertia follows the shapes.
  float Mass() const { return mass_; }
  void SetMass(float mass);
  float LinearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  RigidbodyConstraints2D Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D constraints);
  bool FreezeRotation() const { return HasConstraint(constraints_, RigidbodyConstraints2D::FreezeRotation); }
  void SetFreezeRotation(bool freeze);

  // Off: the body and its colliders leave the simulation and the queries until switched on.
  bool Simulated() const { return simulated_; }
  void SetSimulated(bool simulated);
  CollisionDetectionMode2D CollisionDetection() const { return detection_; }
  void SetCollisionDetection(CollisionDetectionMode2D mode);
  RigidbodyInterpolation2D Interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation2D mode) { interpolation_ = mode; }

  // Used by attached colliders that have no material of their own.
  const std::shared_ptr<PhysicsMaterial2D>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  // Degrees per second.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // The body's pose, or the transform's while it is not in a world.
  Vec2 Position() const;
  float Rotation() const;
  // Moves through the simulation to this point during the next step, pushing what is in the
  // way; the last call before a step wins. The solver moves a body at most 2 units a step, so
  // a farther target is reached only that far.
  void MovePosition(Vec2 position);
  void MoveRotation(float degrees);
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  void WakeUp();
  void Sleep();
  // In the world, with a body of its own.
  bool IsInWorld() const { return body_ != nullptr; }
  std::vector<Collider2D*> AttachedColliders() const;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class Collider2D;
  friend class Physics2D;

  Physics2D* world_ = nullptr;
  b2Body* body_ = nullptr;
  Vec3 syncedPosition_;
  float syncedAngle_ = 0; // radians, as read from the transform

  // Per-step bookkeeping.
  Vec2 preStepPosition_;
  float preStepAngle_ = 0;
  std::optional<Vec2> moveTarget_;
  std::optional<float> moveAngle_; // radians
  bool restoreVelocity_ = false;
  Vec2 savedVelocity_;
  float savedAngularVelocity_ = 0;

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float gravityScale_ = 1;
  float mass_ = 1;
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  bool simulated_ = true;
  CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
  RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;
  std::shared_ptr<PhysicsMaterial2D> material_;
  Vec2 velocity_;             // kept while out of a world
  float angularVelocity_ = 0; // degrees per second, kept while out of a world
};

} // namespace engine
