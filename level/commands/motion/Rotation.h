#pragma once

#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/tween/Tween.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// Turns an actor by `toAngle` degrees about its own Z axis, on top of its rotation, and
// waits for the turn. 360 and more make full turns. Cancel stops it where it is.
class RotateZ : public AutoCancelCommand {
  KELVRA_COMMAND(RotateZ)

public:
  RotateZ(level::WorldRef world, std::string actorId, float toAngle, float duration);
  void Cancel() noexcept override;

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  float toAngle_;
  std::string actorId_;
  float duration_;
  level::WorldRef world_;
  engine::Tween tween_;
  bool complete_ = false;
  engine::CancellationTokenSource cancelSource_;
  std::shared_ptr<level::IActor> actor_;
};

} // namespace level::commands
