#pragma once

#include <memory>
#include <string>

#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/world/World.h"

namespace level::mechanics {

// Makes an actor draggable by the finger that selected it, or no longer draggable, and
// completes at once. With `allow`: a Draggable (with the command's locks) goes on the
// actor's object unless one is there already, which then stays exactly as it is; and the
// first box collider on the object or below it grows by the offset, again at every run.
// Without: the object's Draggable is destroyed at the end of the frame. A plain command:
// only a parent's cancel reaches it, and it does nothing then. Undo does nothing.
class AllowDrag : public level::commands::BaseCommand {
  KELVRA_COMMAND(AllowDrag)

public:
  AllowDrag(level::WorldRef world, std::string actorId, bool allow, bool lockX, bool lockY);

  // How much the actor's touch box grows at each run; ignored (not stored) without `allow`.
  std::shared_ptr<AllowDrag> SetOffsetTrigger(float x, float y);

  const std::string& ActorId() const { return actorId_; }
  bool Allow() const { return allow_; }
  bool LockX() const { return lockX_; }
  bool LockY() const { return lockY_; }
  float OffsetX() const { return offsetX_; }
  float OffsetY() const { return offsetY_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  bool allow_;
  bool lockX_;
  bool lockY_;
  std::shared_ptr<level::IActor> actor_;
  float offsetX_ = 0;
  float offsetY_ = 0;
};

} // namespace level::mechanics
