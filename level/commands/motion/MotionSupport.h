#pragma once

#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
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

// Tests `*complete` once per frame from the next one, ending as cancelled through `token`.
// The flag is owned by the waiting command, which the running execution keeps alive.
engine::Task<void> WaitComplete(const bool* complete, engine::CancellationToken token);

} // namespace level::commands
