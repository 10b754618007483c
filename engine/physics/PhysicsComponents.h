#pragma once

namespace engine {

// Registers the 2D physics components with the template registry under their type names
// ("Rigidbody2D", "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D", "EdgeCollider2D"),
// so object templates can author them. Safe to call again.
//
// Fields: every collider takes "isTrigger", "offset" [x, y] and "material"
// {"name", "friction", "bounciness"}; "size" (box), "radius" (circle), "points" [[x, y], ...]
// (edge, or the polygon's single path) and "paths" [[[x, y], ...], ...] (polygon). A rigid body
// takes "bodyType" ("Dynamic", "Kinematic", "Static"), "isKinematic", "gravityScale", "mass",
// "linearDrag", "angularDrag", "freezeRotation", "constraints" (names such as
// "FreezePositionX", alone or in a list), "simulated", "collisionDetection" ("Discrete",
// "Continuous"), "interpolation" ("None", "Interpolate", "Extrapolate"), "velocity",
// "angularVelocity" and "material".
void RegisterPhysicsComponents();

} // namespace engine
