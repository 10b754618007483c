#pragma once

#include <memory>
#include <string>

#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// Unregisters an actor and disposes of it, which returns its object to the pool or
// destroys it. The scene camera is never destroyed with it: the "Camera" actor (the
// camera's rig) is only unregistered and detached from its parent, and an actor that
// holds the rig below it lets go of the rig first. An unknown id fails the run after the
// world's "Actor id not found: " error. Undo does nothing.
class RemoveActor : public level::commands::BaseCommand {
  KELVRA_COMMAND(RemoveActor)

public:
  RemoveActor(level::WorldRef world, std::string actorId);

  const std::string& ActorId() const { return actorId_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
};

} // namespace level::commands
