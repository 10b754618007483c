/*
 * Keeps the settings and motion of a rigid body in the component and mirrors them into a Box2D
 * body while there is one. A setting is stored first and then forwarded if body_ is set, so it can
 * be changed with or without a body. Velocity and pose are read from the body when it exists,
 * because the solver changes them there. OnEnable and OnDisable join and leave the Physics2D
 * world. Code behind a body_ check also uses world_, so body_ must not be set while world_ is
 * null.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Bad numbers from data or scripts must not reach the solver.
bool Refuse(const Rigidbody2D& rb, const char* what, bool bad) {
  // The caller works out the test, so the message is built only for a value that is refused.
  if (!bad) return false;
  Log::Warning(std::string("Rigidbody2D on '") + (rb.Owner() ? rb.Owner()->Name() : std::string()) + "': " + what +
               " is not a usable value; it is left unchanged");
  return true;
}

} // namespace

Rigidbody2D::~Rigidbody2D() {
  // Unregistering here keeps the world from holding a pointer to a destroyed component.
  if (world_) world_->Unregister(*this);
}

Rigidbody2D* Rigidbody2D::Ensure(GameObject& object) {
  if (auto* existing = object.GetComponent<Rigidbody2D>()) return existing;
  return object.AddComponent<Rigidbody2D>();
}

void Rigidbody2D::OnEnable() {
  if (Physics2D* world = Physics2D::Current()) world->Register(*this);
}

void Rigidbody2D::OnDisable() {
  // The world is held in a local because it is needed again below, after this body has left it.
  Physics2D* world = world_;
  if (!world) return;
  world->Unregister(*this);
  // A second body kept out while this one was in takes its place (one removed and another
  // added in the same frame).
  if (Owner()->IsPendingDestroyInHierarchy()) return;
  for (Rigidbody2D* other : Owner()->GetComponents<Rigidbody2D>()) {
    // Only an enabled body that has no world qualifies, and the loop stops at the first one, so a
    // single body takes the free place.
    if (other != this && !other->world_ && other->IsActiveAndEnabled()) {
      world->Register(*other);
      break;
    }
  }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type_ == type) return;
  type_ = type;
  if (!body_) return;
  body_->SetType(ToB2(type));
  // Box2D recomputes the mass from the shapes when the type changes, so the mass set here has to
  // be applied again.
  world_->ApplyMass(*this);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  // False gives a dynamic body even if it was static before.
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (Refuse(*this, "gravity scale", !std::isfinite(scale))) return;
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // Box2D skips sleeping bodies, so without this a resting body would not react to the new
    // scale.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetMass(float mass) {
  // NaN passes a "<= 0" test unnoticed, hence the separate finite check. Zero is refused here,
  // while the drags accept it.
  if (Refuse(*this, "mass", !std::isfinite(mass) || mass <= 0)) return;
  mass_ = mass;
  if (body_) world_->ApplyMass(*this);
}

void Rigidbody2D::SetLinearDrag(float drag) {
  if (Refuse(*this, "linear drag", !std::isfinite(drag) || drag < 0)) return;
  linearDrag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (Refuse(*this, "angular drag", !std::isfinite(drag) || drag < 0)) return;
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
  // Bits outside FreezeAll are masked off before the value is stored.
  constraints_ = constraints & RigidbodyConstraints2D::FreezeAll;
  if (!body_) return;
  const bool freezeRotation = FreezeRotation();
  // Changing the fixed-rotation flag makes Box2D recompute the mass, so it is done only on a real
  // change and followed by ApplyMass.
  if (body_->IsFixedRotation() != freezeRotation) {
    body_->SetFixedRotation(freezeRotation);
    world_->ApplyMass(*this);
  }
  // Box2D still turns a fixed-rotation body by a spin it was given.
  if (freezeRotation) body_->SetAngularVelocity(0);
  // The frozen axes stop at once, not only after the next step.
  b2Vec2 v = body_->GetLinearVelocity();
  if (HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
  if (HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
  body_->SetLinearVelocity(v);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  // Only the rotation bit changes; frozen position axes stay as they were.
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                        : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated_ == simulated) return;
  simulated_ = simulated;
  if (body_) body_->SetEnabled(simulated);
}

void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
  detection_ = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  material_ = std::move(material);
  if (world_) world_->MaterialChanged(*this);
}

Vec2 Rigidbody2D::Velocity() const {
  // The stored velocity_ answers only while there is no body.
  if (!body_) return velocity_;
  const b2Vec2& v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (Refuse(*this, "velocity", !Finite(velocity))) return;
  // Frozen axes are cleared before storing, so the kept value obeys the constraints too: with X
  // frozen, (3, 4) becomes (0, 4).
  if (HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionX)) velocity.x = 0;
  if (HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionY)) velocity.y = 0;
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::AngularVelocity() const {
  // Box2D works in radians and this class in degrees: a body turning at pi radians per second
  // reads as 180.
  return body_ ? body_->GetAngularVelocity() * math::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (Refuse(*this, "angular velocity", !std::isfinite(degreesPerSecond))) return;
  if (FreezeRotation()) degreesPerSecond = 0;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * math::Deg2Rad);
}

Vec2 Rigidbody2D::Position() const {
  if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
  return GetTransform()->Position().xy();
}

float Rigidbody2D::Rotation() const {
  if (body_) return body_->GetAngle() * math::Rad2Deg;
  const Mat4& m = GetTransform()->LocalToWorldMatrix();
  // The first matrix column is the local x axis in world space, so its direction is the angle: a
  // column of (0, 1) gives 90. This result stays within -180 to 180, while the angle of a Box2D
  // body is not wrapped and can read 370.
  return std::atan2(m.At(1, 0), m.At(0, 0)) * math::Rad2Deg;
}

void Rigidbody2D::MovePosition(Vec2 position) {
  if (Refuse(*this, "move target", !Finite(position))) return;
  // Nothing moves here. The target is only recorded, with or without a body, and a later call
  // overwrites it.
  moveTarget_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (Refuse(*this, "move angle", !std::isfinite(degrees))) return;
  moveAngle_ = degrees * math::Deg2Rad;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  // Without a body the force is dropped, not kept for later as a velocity would be, and no warning
  // is logged.
  if (!body_ || Refuse(*this, "force", !Finite(force))) return;
  if (mode == ForceMode2D::Impulse) {
    // An impulse changes the velocity at once by impulse / mass: 6 on a dynamic body of mass 2
    // adds 3 units per second. A force acts over the step instead. The true argument wakes a
    // sleeping body.
    body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  } else {
    body_->ApplyForceToCenter({force.x, force.y}, true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || Refuse(*this, "torque", !std::isfinite(torque))) return;
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyAngularImpulse(torque, true);
  } else {
    body_->ApplyTorque(torque, true);
  }
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

std::vector<Collider2D*> Rigidbody2D::AttachedColliders() const {
  std::vector<Collider2D*> out;
  if (!world_) return out;
  // The sync comes before attached_ is read, so the list reflects the synced state. The loop then
  // visits every collider in the world, so the cost grows with the world and not with this body.
  world_->SyncTransforms();
  for (Collider2D* c : world_->colliders_) {
    if (c->attached_ == this) out.push_back(c);
  }
  return out;
}

} // namespace engine
