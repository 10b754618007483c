#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
// Continuous detection stops fast bodies tunnelling through thin ones.
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
// Kept for game code that sets it; transforms follow the body at every physics step.
enum class RigidbodyInterpolation2D { None = 0, Interpolate = 1, Extrapolate = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// Motion a body may not take, as bit flags.
enum class RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
  return static_cast<RigidbodyConstraints2D>(~static_cast<int>(a) & 7);
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// One bit per object layer (GameObject::Layer, 0..31).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u; }

// Surface of a collider. Colliders share one by pointer; after changing its values,
// assign it again so the colliders using it pick them up.
struct PhysicsMaterial2D {
  std::string name;
  float friction = 0.4f;
  float bounciness = 0.0f;

  static std::shared_ptr<PhysicsMaterial2D> Create(std::string name, float friction, float bounciness) {
    auto material = std::make_shared<PhysicsMaterial2D>();
    material->name = std::move(name);
    material->friction = friction;
    material->bounciness = bounciness;
    return material;
  }
};

// Axis-aligned box in world units; empty when max < min.
struct Bounds2D {
  Vec2 min{1, 1};
  Vec2 max{0, 0};

  bool Empty() const { return max.x < min.x || max.y < min.y; }
  Vec2 Center() const { return Empty() ? Vec2{} : (min + max) * 0.5f; }
  Vec2 Size() const { return Empty() ? Vec2{} : max - min; }
  bool Contains(Vec2 p) const { return !Empty() && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  void Encapsulate(Vec2 p) {
    if (Empty()) {
      min = max = p;
      return;
    }
    min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y)};
    max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y)};
  }
};

struct ContactPoint2D {
  Vec2 point;
  // Points away from the other collider, towards the receiver.
  Vec2 normal;
  float separation = 0;
};

// What a collision or trigger callback receives. The pointers are valid during the call only
// and are null when that side no longer exists (an exit sent because an object went away);
// `otherName` is kept even then.
struct Contact2D {
  Collider2D* collider = nullptr;      // the receiver's collider
  Collider2D* otherCollider = nullptr; // the collider on the other side
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr; // the other collider's object
  std::string otherName;            // that object's name
  bool isTrigger = false;
  // The other body's velocity minus the receiver's, at the time of the step.
  Vec2 relativeVelocity;
  // Collisions only: where the two touch.
  std::vector<ContactPoint2D> contacts;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0; // of the cast length
  explicit operator bool() const { return collider != nullptr; }
};

// Implemented by components that want to hear about contacts of their object's colliders (and
// of the colliders attached to a rigid body on their object). Enter comes in the first physics
// step two colliders touch, Stay in every further step, Exit in the step they part, or at the
// next step after one of them was disabled or destroyed.
class IPhysicsCallbacks2D {
public:
  virtual ~IPhysicsCallbacks2D() = default;
  virtual void OnCollisionEnter2D(const Contact2D&) {}
  virtual void OnCollisionStay2D(const Contact2D&) {}
  virtual void OnCollisionExit2D(const Contact2D&) {}
  virtual void OnTriggerEnter2D(const Contact2D&) {}
  virtual void OnTriggerStay2D(const Contact2D&) {}
  virtual void OnTriggerExit2D(const Contact2D&) {}
};

} // namespace engine
