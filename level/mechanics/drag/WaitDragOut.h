#pragma once

#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/core/Math.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/drag/DragListener.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/runtime/actors/ActorParts.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/world/World.h"

namespace level {
class CommandFactory;
}

namespace level::mechanics {

// Waits until a finger update finds the selected actor outside a box around a named point
// (the edges belong to the box), so an actor that starts outside completes at its first
// update while selected. Runs the select and deselect templates as Drag does; no pulse.
// Cancel ends the wait as cancelled. `done` is never cleared: a second run completes at once.
class WaitDragOut : public DragListener {
  KELVRA_COMMAND(WaitDragOut)

public:
  WaitDragOut(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world, std::string id,
              std::string triggerPointName, engine::Vec2 triggerSize, engine::Vec2 offsetTrigger);
  void Cancel() noexcept override;

  const std::string& ActorId() const { return id_; }
  const level::Bounds& Bounds() const { return bounds_; }
  bool Done() const { return done_; }

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  void HandleSelected();
  void HandleDeselected();
  void HandleFingerUpdate();

  std::shared_ptr<const level::CommandFactory> commandFactory_;
  level::WorldRef world_;
  std::string id_;
  std::string triggerPointName_;
  engine::Vec2 triggerSize_;
  engine::Vec2 offsetTrigger_;
  level::Bounds bounds_;
  std::shared_ptr<level::IActor> actor_;
  bool done_ = false;
  engine::CancellationTokenSource cancelSource_;
  FingerHandlers fingerHandlers_;
  InputHandlers inputHandlers_;
};

} // namespace level::mechanics
