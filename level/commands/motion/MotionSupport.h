#pragma once

#include <memory>
#include <string>

#include "level/runtime/world/World.h"

namespace engine {
class Transform;
}

namespace level::commands {

// The actor registered under `id`. A missing one has already been logged by the world;
// the run fails here, before anything that needs the actor changes.
std::shared_ptr<level::IActor> RequireActor(const std::shared_ptr<level::World>& world, const std::string& id);

// The actor's own transform; fails when its object is gone.
engine::Transform& RequireTransform(level::IActor& actor);

// The transform that carries the actor's drawing.
engine::Transform& RequireGraphicRoot(level::IActor& actor);

} // namespace level::commands
