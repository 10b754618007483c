#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "level/commands/motion/Direction.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// Puts an actor on a fixed world position (the factory resolved the point when the
// script built the command). Finishes at once.
class SetPosition : public level::commands::BaseCommand {
  KELVRA_COMMAND(SetPosition)

public:
  SetPosition(level::WorldRef world, std::string actorId, engine::Vec3 position);
  const std::string& ActorId() const { return actorId_; }
  engine::Vec3 Position() const { return position_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  engine::Vec3 position_;
};

// Puts an actor under the middle of the screen, on the z = 0 plane. Fails without a camera.
class SetPosScreenCenter : public level::commands::BaseCommand {
  KELVRA_COMMAND(SetPosScreenCenter)

public:
  SetPosScreenCenter(level::WorldRef world, std::string actorId);

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
};

// Hangs one actor under another, keeping where it is on screen.
class SetParent : public level::commands::BaseCommand {
  KELVRA_COMMAND(SetParent)

public:
  SetParent(level::WorldRef world, std::string childId, std::string parentId);

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string childId_;
  std::string parentId_;
};

// Turns an actor to look left or right; any earlier rotation is replaced.
class FaceTo : public level::commands::BaseCommand {
  KELVRA_COMMAND(FaceTo)

public:
  FaceTo(level::WorldRef world, std::string actorId, Direction direction);
  Direction GetDirection() const { return direction_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  Direction direction_;
};

} // namespace level::commands
