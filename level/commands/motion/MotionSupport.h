#pragma once

#include <memory>
#include <string>

#include "level/runtime/world/World.h"

namespace engine {
class Transform;
}

namespace level::commands {

// The actor's own transform; fails when its object is gone.
engine::Transform& RequireTransform(level::IActor& actor);

// The transform that carries the actor's drawing.
engine::Transform& RequireGraphicRoot(level::IActor& actor);

} // namespace level::commands
