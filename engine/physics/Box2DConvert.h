#pragma once

// Conversions at the seam between our physics types and Box2D's. Only the physics sources
// include this: nothing above engine/physics sees Box2D.

#include <box2d/box2d.h>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes2D.h"

namespace engine {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
  case RigidbodyType2D::Dynamic: return b2_dynamicBody;
  case RigidbodyType2D::Kinematic: return b2_kinematicBody;
  case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

} // namespace engine
