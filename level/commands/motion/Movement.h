#pragma once

#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "level/commands/motion/Direction.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/ICommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// Glides an actor from where it is to another actor's position (read once, plus an
// offset) with a linear ease, and waits until it arrives. Cancel stops the actor where
// it is.
class MoveToActor : public AutoCancelCommand {
  KELVRA_COMMAND(MoveToActor)

public:
  MoveToActor(level::WorldRef world, std::string actorId, std::string targetActorId, float duration,
              engine::Vec3 offset);
  // Turn toward the target before moving; decided at each execution.
  std::shared_ptr<level::commands::ICommand> FaceTarget();
  void Cancel() noexcept override;

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  std::string targetActorId_;
  float duration_;
  engine::Vec3 offset_;
  engine::Vec3 start_;
  engine::Vec3 end_;
  Direction direction_ = Direction::Right;
  bool setDir_ = false;
  bool complete_ = false;
  engine::Tween tween_;
  std::shared_ptr<level::IActor> actor_;
  engine::CancellationTokenSource cancelSource_;
};

// Jumps an actor to one point and glides it to another with an ease, then waits until
// it arrives. Cancel only ends the wait: the actor still arrives.
class MoveToPoint : public AutoCancelCommand {
  KELVRA_COMMAND(MoveToPoint)

public:
  MoveToPoint(level::WorldRef world, std::string actorId, std::string startPointName, std::string endPointName,
              float duration, engine::Ease ease);
  std::shared_ptr<level::commands::ICommand> FaceTarget();
  void Cancel() noexcept override;

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;

private:
  level::WorldRef world_;
  std::string actorId_;
  std::string startPointName_;
  std::string endPointName_;
  engine::Ease ease_;
  engine::Vec3 start_;
  engine::Vec3 end_;
  float duration_;
  Direction direction_ = Direction::Right;
  bool setDir_ = false;
  bool complete_ = false;
  std::shared_ptr<level::IActor> actor_;
  engine::CancellationTokenSource cancelSource_;
};

} // namespace level::commands
