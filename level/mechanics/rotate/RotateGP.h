#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "level/mechanics/HeldCommands.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/mechanics/rotate/ColliderCheckCouple.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level {
class CommandFactory;
}

namespace level::mechanics {

// Turn an actor about Z by moving a finger around it: each finger update turns it by the
// change of the finger's angle about its centre times `speed` (the change is not wrapped, so
// crossing straight down turns it a whole turn more, unseen at speed 1). Parts registered with
// AddTrigger ride on the actor; the first pair, in registration order, whose part overlaps its
// partner as triggers starts its command and completes the mechanic. Collisions do not count.
// Completion, undo and cancel clear the flag again, so the mechanic can run again.
class RotateGP : public AutoCancelCommand {
  KELVRA_COMMAND(RotateGP)

public:
  RotateGP(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world, std::string id,
           float speed);

  // The part's and the partner's box colliders become triggers of the sizes given, now.
  std::shared_ptr<RotateGP> AddTrigger(const std::string& idRotate, const std::string& idTrigger,
                                       std::shared_ptr<BaseCommand> cmd, float rotSizeX, float rotSizeY,
                                       float triggerSizeX, float triggerSizeY);
  void Cancel() noexcept override;

  const std::string& Id() const { return id_; }
  float Speed() const { return speed_; }
  bool Complete() const { return complete_; }
  std::size_t PairCount() const { return triggers_.size(); }

  void VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const override;
  const void* ChildrenIdentity() const override { return commands_.Identity(); }
  void TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept override;

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;

private:
  struct TriggerPoint {
    engine::Ref<ColliderCheckCouple> handler;
    std::shared_ptr<const ColliderCheck::Record> record;
    engine::Ref<engine::Transform> part;
    std::shared_ptr<level::IActor> trigger;
  };

  void HandleFingerDown();
  void HandleFingerUpdate(engine::Finger& finger);
  void CheckComplete();

  std::shared_ptr<const level::CommandFactory> commandFactory_;
  level::WorldRef world_;
  std::string id_;
  float speed_;
  engine::CancellationTokenSource cancelSource_;
  std::shared_ptr<level::IActor> actorRotate_;
  // The finger's angle at the previous update; none at the start of a drag.
  std::optional<float> zLast_;
  bool complete_ = false;
  std::vector<TriggerPoint> triggers_;
  HeldCommands commands_; // entry i belongs to triggers_[i]
  FingerHandlers fingerHandlers_;
};

} // namespace level::mechanics
