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

namespace services {
class IVibrationService;
}

namespace level::mechanics {

// A small watcher of a drag into a box around a named point (moved by an offset): while the
// actor is selected, each finger update sets `done` to whether the actor is in the box, and
// pulses while it is in the grown box. Completes at the first check that finds `done` set.
// Scripts cannot build it; it never runs the inherited templates nor stops the vibration.
class DragConstraint : public DragListener {
  KELVRA_COMMAND(DragConstraint)

public:
  static constexpr float kDistanceLimitedVibration = 3.0f;

  DragConstraint(level::WorldRef world, std::string scannerId, std::string triggerPointName, engine::Vec2 triggerSize,
                 engine::Vec2 offsetTrigger);
  void Cancel() noexcept override;

  const level::Bounds& Bounds() const { return bounds_; }
  const level::Bounds& BoundsVibration() const { return boundsVibration_; }
  bool Done() const { return done_; }

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  void HandleFingerUpdate();

  level::WorldRef world_;
  std::string scannerId_;
  std::string triggerPointName_;
  engine::Vec2 triggerSize_;
  engine::Vec2 offsetTrigger_;
  level::Bounds bounds_;
  std::shared_ptr<level::IActor> actor_;
  bool done_ = false;
  engine::CancellationTokenSource cancelSource_;
  level::Bounds boundsVibration_;
  float distanceLimitedVibration_ = kDistanceLimitedVibration;
  std::shared_ptr<services::IVibrationService> vibrationService_;
  FingerHandlers fingerHandlers_;
};

} // namespace level::mechanics
