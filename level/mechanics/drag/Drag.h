#pragma once

#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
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

// Drag an actor into place: completes when a finger update finds the selected actor inside
// the box around a named point (offset by `offsetTrigger`), or when a finger lifts while the
// actor's last tested position was within 1.5 units of that box. The actor then glides to
// the box's centre (z = 0). It does not move the actor itself: AllowDrag made it draggable.
//
// On arrival the actor's input and drag go off and the true mask, if any, shows; that
// happens under the finger when it arrives, or after the glide when a release completed it.
// With ActiveComplete the mask is also hidden at every update that finds the selected
// actor outside the box. While the selected actor is in the grown box, every finger update
// gives a weak pulse. Scan is the same with no offset.
//
// Cancel ends the wait, the glide included, as cancelled; the actor stays where it is and
// keeps its drag. The flags are never cleared: a second run snaps at once and completes.
class Drag : public DragListener {
  KELVRA_COMMAND(Drag)

public:
  static constexpr float kDistanceLimitedVibration = 3.0f;
  static constexpr float kSnapSeconds = 0.15f;

  Drag(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world, std::string actorId,
       std::string triggerPointName, engine::Vec2 triggerSize, engine::Vec2 offsetTrigger);

  // The true mask follows the actor: hidden while it is outside, shown once inside.
  std::shared_ptr<Drag> ActiveComplete();
  std::shared_ptr<Drag> AddTrueMask(std::string idTrueMask);
  void Cancel() noexcept override;

  const std::string& ActorId() const { return actorId_; }
  const std::string& TriggerPointName() const { return triggerPointName_; }
  engine::Vec2 TriggerSize() const { return triggerSize_; }
  engine::Vec2 OffsetTrigger() const { return offsetTrigger_; }
  const std::string& IdTrueMask() const { return idTrueMask_; }
  bool IsActiveCompleteUI() const { return activeCompleteUI_; }
  // Built at execution.
  const level::Bounds& Bounds() const { return bounds_; }
  const level::Bounds& BoundsVibration() const { return boundsVibration_; }
  bool FinalComplete() const { return finalComplete_; }
  bool EndSnapComplete() const { return endSnapComplete_; }
  bool InsideVibration() const { return insideVibration_; }

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  void HandleSelected();
  void HandleDeselected();
  void HandleFingerUpdate();
  void HandleFingerUp();
  void RemoveHandlers() noexcept;
  // Input and drag off, true mask shown.
  void Arrive();
  void ScaleTrueMask(bool show);

  std::shared_ptr<const level::CommandFactory> commandFactory_;
  level::WorldRef world_;
  std::string actorId_;
  std::string triggerPointName_;
  engine::Vec2 triggerSize_;
  engine::Vec2 offsetTrigger_;
  level::Bounds bounds_;
  std::shared_ptr<level::IActor> actor_;
  bool finalComplete_ = false;
  bool endSnapComplete_ = false;
  bool insideVibration_ = false;
  bool arrived_ = false;
  engine::CancellationTokenSource cancelSource_;
  level::Bounds boundsVibration_;
  float distanceLimitedVibration_ = kDistanceLimitedVibration;
  std::string idTrueMask_;
  bool activeCompleteUI_ = false;
  engine::Tween snapTweenId_;
  FingerHandlers fingerHandlers_;
  InputHandlers inputHandlers_;
  // Built once and run again at each show or hide: the hide runs at every finger update,
  // and a new auto-cancelling command each time would pile listeners up for the scene.
  std::shared_ptr<BaseCommand> showTrueMask_;
  std::shared_ptr<BaseCommand> hideTrueMask_;
};

} // namespace level::mechanics
