#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "level/mechanics/ColliderCheck.h"
#include "level/mechanics/HeldCommands.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/aim/AimView.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level::mechanics {

// Aim and fire: the arrow of the aim actor's AimView sweeps there and back between the
// directions of two named points; a tap fires the bullet actor along the arrow, 100 units in
// `arrowDuration` seconds, moved through physics. The first registered target (in the order
// the script added them) that reports a contact picks its command, and the mechanic
// completes once that command has ended, however it ended.
//
// One tap fires one shot: taps after the first, during the fire delay included, do nothing.
// The sweep stops when the mechanic ends or is cancelled, so an arrow handed out again by
// the pool is not turned by an old sweep.
class Aim : public AutoCancelCommand {
  KELVRA_COMMAND(Aim)

public:
  static constexpr float kFlightDistance = 100.0f;

  Aim(level::WorldRef world, std::string aimId, std::string bulletId, std::string arrowPointStart,
      std::string arrowPointEnd, float rotateDuration, float arrowDuration, float rotate, bool activePhysic);

  // The actor's graphic becomes a polygon target whose corners are the points named with the
  // prefix, in layout order.
  std::shared_ptr<Aim> AddTrigger(const std::string& actorId, std::shared_ptr<BaseCommand> command,
                                  const std::string& pointNamePrefix);
  // A catch area: the actor's object takes the name `planeId` and its box collider the size
  // and trigger flag given.
  std::shared_ptr<Aim> AddPlaneTriggerOutRange(const std::string& planeId, float checkboxSizeX, float checkboxSizeY,
                                               bool isTrigger, std::shared_ptr<BaseCommand> command);
  std::shared_ptr<Aim> AddAnim(std::shared_ptr<BaseCommand> command);
  std::shared_ptr<Aim> AutoComplete();
  std::shared_ptr<Aim> SetTimeDelayFire(double milliseconds);

  void Cancel() noexcept override;

  float RotateDuration() const { return rotateDuration_; }
  float ArrowDuration() const { return arrowDuration_; }
  float Rotate() const { return rotate_; }
  bool ActivePhysic() const { return activePhysic_; }
  bool IsAutoComplete() const { return isAutoComplete_; }
  double TimeDelayStartFire() const { return timeDelayStartFire_; }
  std::size_t TargetCount() const { return listCmd_.Size(); }
  // Set once a target has been picked.
  bool Picked() const { return checkUpdate_; }
  // The number of flights started (at most one).
  int Shots() const { return shots_; }
  const engine::Tween& Sweep() const { return sweep_; }

  void VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const override;
  const void* ChildrenIdentity() const override { return listCmd_.Identity(); }
  void TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept override;

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  void HandleFingerDown();
  engine::Task<void> Fire(std::shared_ptr<Aim> self);
  void HitCheck();
  void StopSweep() noexcept;

  level::WorldRef world_;
  std::string aimId_;
  std::string bulletId_;
  std::string arrowPointStart_;
  std::string arrowPointEnd_;
  float rotateDuration_;
  float arrowDuration_;
  float rotate_;
  bool activePhysic_;
  engine::CancellationTokenSource cancelSource_;
  // Set when the picked command's run ends (on the frame loop, as every task ends here).
  bool complete_ = false;
  HeldCommands listCmd_;
  // The targets' records outlive their objects: a target gone before the shot is never hit.
  std::vector<std::shared_ptr<const ColliderCheck::Record>> listCollider_;
  engine::Ref<AimView> view_;
  engine::Ref<engine::Rigidbody2D> rg_;
  bool checkUpdate_ = false;
  std::shared_ptr<BaseCommand> animCommand_;
  bool isAutoComplete_ = false;
  double timeDelayStartFire_ = 0;
  bool fired_ = false;
  int shots_ = 0;
  engine::Tween sweep_;
  engine::Tween flight_;
  FingerHandlers fingerHandlers_;
};

} // namespace level::mechanics
