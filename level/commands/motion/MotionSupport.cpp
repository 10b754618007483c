/*
 * Turns a facing into a world rotation and gives checked access to an actor's transforms. The two
 * Require functions throw on null, which lets them return references.
 */
#include "level/commands/motion/MotionSupport.h"

#include <stdexcept>

#include "engine/core/Transform.h"
#include "level/commands/motion/Direction.h"

namespace level::commands {

float FacingYaw(Direction direction) { return direction == Direction::Right ? 180.0f : 0.0f; }

void ApplyFacing(engine::Transform& transform, Direction direction) {
  // Pitch and roll are zeroed too: Right gives (0, 180, 0) and Left (0, 0, 0), so an earlier tilt
  // is lost.
  transform.SetEulerAngles({0.0f, FacingYaw(direction), 0.0f});
}

engine::Transform& RequireTransform(level::IActor& actor) {
  engine::Transform* transform = actor.Transform();
  if (transform == nullptr) throw std::runtime_error("The object of actor " + actor.Id() + " is gone");
  return *transform;
}

engine::Transform& RequireGraphicRoot(level::IActor& actor) {
  engine::Transform* root = actor.Graphic().GraphicRoot();
  if (root == nullptr) throw std::runtime_error("Actor " + actor.Id() + " has no graphic root");
  return *root;
}

} // namespace level::commands
