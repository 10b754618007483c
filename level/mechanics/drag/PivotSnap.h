#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level {
class CommandFactory;
}

namespace level::mechanics {

// Makes an actor glide back to a pivot point (x, y and z) whenever it is put down, over
// `snapDuration` seconds with the tweens' default ease; a new put-down stops the glide
// under way and starts again from where the actor is. A pick-up takes the hint actor away.
// It completes as soon as it has subscribed and listens until it is cancelled; cancel lets
// a glide under way finish.
class PivotSnap : public AutoCancelCommand {
  KELVRA_COMMAND(PivotSnap)

public:
  PivotSnap(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world, std::string actorId,
            std::string pivotName, float snapDuration);
  void Cancel() noexcept override;

  const std::string& ActorId() const { return actorId_; }
  const std::string& PivotName() const { return pivotName_; }
  float SnapDuration() const { return snapDuration_; }
  engine::Vec3 PivotPos() const { return pivotPos_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  void HandleSelected();
  void HandleDeselected();

  std::shared_ptr<const level::CommandFactory> commandFactory_;
  level::WorldRef world_;
  std::string actorId_;
  std::string pivotName_;
  float snapDuration_;
  std::shared_ptr<level::IActor> actor_;
  engine::Vec3 pivotPos_;
  engine::Tween tweenId_;
  InputHandlers inputHandlers_;
};

} // namespace level::mechanics
