#pragma once

#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/core/Math.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/runtime/actors/ActorParts.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace engine {
struct Finger;
}

namespace level::mechanics {

// Waits until a finger goes down inside a box around a named point (moved by an offset):
// the finger's screen point, at depth 0, through the level's camera, tested on x and y with
// the edges inside. A finger that slides in does not count. Each run waits for a new tap.
class TouchArea : public AutoCancelCommand {
  KELVRA_COMMAND(TouchArea)

public:
  TouchArea(level::WorldRef world, std::string triggerPointName, engine::Vec2 triggerSize, engine::Vec2 offsetTrigger);
  void Cancel() noexcept override;

  const level::Bounds& Bounds() const { return bounds_; }
  bool Complete() const { return complete_; }

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  void HandleFingerDown(const engine::Finger& finger);

  level::WorldRef world_;
  std::string triggerPointName_;
  engine::Vec2 triggerSize_;
  engine::Vec2 offsetTrigger_;
  level::Bounds bounds_;
  bool complete_ = false;
  engine::CancellationTokenSource cancelSource_;
  FingerHandlers fingerHandlers_;
};

} // namespace level::mechanics
