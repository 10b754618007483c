#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "level/mechanics/HeldCommands.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/drag/DragListener.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/runtime/actors/ActorParts.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/world/World.h"

namespace level {
class CommandFactory;
}
namespace services {
class IVibrationService;
}

namespace level::mechanics {

// A drag with a way back. By default it completes at the first finger update that finds
// the selected actor inside the box around a named point; the actor keeps following the
// finger and stays draggable. With WaitToCenter reaching the box only vibrates: a release
// inside it glides the actor onto the point (z = 0) and completes when the glide ends. A
// release outside the box, in either mode, flies the actor back to where it stood when the
// run began (z included) and the mechanic goes on waiting; a release during that flight is
// ignored. ActiveComeBack(delay) sends the actor home `delay` seconds after it reached the
// box (default mode only). The down and up commands run as they are, not copied, at each
// pick-up and put-down. It never runs the inherited select and deselect templates.
//
// Cancel ends the wait; it stops no glide, flight or pending return. Those belong to the
// level: they stop with it, and they leave an actor alone once it has been released.
class DragSnap : public DragListener {
  KELVRA_COMMAND(DragSnap)

public:
  static constexpr float kDistanceLimitedVibration = 3.0f;

  DragSnap(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world, std::string actorId,
           std::string triggerPointName, engine::Vec2 triggerSize, float snapDuration);

  std::shared_ptr<DragSnap> ActiveComeBack(float delay);
  // The commands refuse one that would hold this command (std::invalid_argument).
  std::shared_ptr<DragSnap> AddAnimDown(std::shared_ptr<BaseCommand> command);
  std::shared_ptr<DragSnap> AddAnimUp(std::shared_ptr<BaseCommand> command);
  std::shared_ptr<DragSnap> WaitToCenter();
  // An action that, when called, resizes the target box (keeping its centre); the
  // vibration box keeps its size. A run that starts later builds its own box.
  std::function<void()> SetTriggerSize(float x, float y);
  void Cancel() noexcept override;

  const std::string& ActorId() const { return actorId_; }
  const std::string& TriggerPointName() const { return triggerPointName_; }
  engine::Vec2 TriggerSize() const { return triggerSize_; }
  float SnapDuration() const { return snapDuration_; }
  bool IsComeBack() const { return isComeBack_; }
  float TimeDelayComeback() const { return timeDelayComeback_; }
  bool IsWaitToCenter() const { return waitToCenter_; }
  const std::shared_ptr<BaseCommand> AnimDown() const { return held_.Get(kDown); }
  const std::shared_ptr<BaseCommand> AnimUp() const { return held_.Get(kUp); }
  // Built at execution.
  const level::Bounds& Bounds() const { return *bounds_; }
  const level::Bounds& BoundsVibration() const { return boundsVibration_; }
  engine::Vec3 StartingPos() const { return startingPos_; }
  engine::Vec3 TargetPos() const { return targetPos_; }
  bool Complete() const { return complete_; }
  bool Inside() const { return inside_; }
  bool LockInput() const { return *lockInput_; }

  void VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const override;
  void TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept override;

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  static constexpr std::size_t kDown = 0;
  static constexpr std::size_t kUp = 1;

  void HandleSelected();
  void HandleDeselected();
  void HandleFingerUpdate();
  void FlyBack();
  engine::Task<void> WaitComeBack(float delay);
  void RemoveHandlers() noexcept;
  void RunHeld(std::size_t index);

  std::shared_ptr<const level::CommandFactory> commandFactory_;
  level::WorldRef world_;
  std::string actorId_;
  std::string triggerPointName_;
  engine::Vec2 triggerSize_;
  float snapDuration_;
  // Shared with the action of SetTriggerSize, which may outlive a run.
  std::shared_ptr<level::Bounds> bounds_ = std::make_shared<level::Bounds>();
  std::shared_ptr<level::IActor> actor_;
  bool complete_ = false;
  bool inside_ = false;
  engine::Vec3 startingPos_;
  engine::Vec3 targetPos_;
  // Read by the flight's end, which may come after the command was let go.
  std::shared_ptr<bool> lockInput_ = std::make_shared<bool>(false);
  engine::CancellationTokenSource cancelSource_;
  level::Bounds boundsVibration_;
  float distanceLimitedVibration_ = kDistanceLimitedVibration;
  std::shared_ptr<services::IVibrationService> vibrationService_;
  HeldCommands held_; // the down and up commands
  bool isComeBack_ = false;
  float timeDelayComeback_ = 0.0f;
  bool waitToCenter_ = false;
  engine::Tween moveTween_;
  FingerHandlers fingerHandlers_;
  InputHandlers inputHandlers_;
};

} // namespace level::mechanics
