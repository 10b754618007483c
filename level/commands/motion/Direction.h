#pragma once

#include <cstdint>

namespace engine {
class Transform;
}

namespace level::commands {

// Which way an actor looks on screen.
enum class Direction : std::int32_t { Right = 0, Left = 1 };

// The actors' art faces left at yaw 0, so facing right is a half turn about Y.
float FacingYaw(Direction direction);

// Replaces the transform's world rotation with the facing of `direction`.
void ApplyFacing(engine::Transform& transform, Direction direction);

} // namespace level::commands
