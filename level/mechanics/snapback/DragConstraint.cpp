/*
 * Resolves the actor and its two zones at the start of a run, then suspends the run on `done_`,
 * which the finger handler rewrites from outside the coroutine. The lookups come before the
 * subscription, so a handler call finds the actor and the zones already set for this run.
 */
#include "level/mechanics/snapback/DragConstraint.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "framework/ServiceLocator.h"
#include "level/commands/motion/MotionSupport.h"
#include "services/vibration/IVibrationService.h"

namespace level::mechanics {

DragConstraint::DragConstraint(level::WorldRef world, std::string scannerId, std::string triggerPointName,
                               engine::Vec2 triggerSize, engine::Vec2 offsetTrigger)
    : world_(std::move(world)), scannerId_(std::move(scannerId)), triggerPointName_(std::move(triggerPointName)),
      triggerSize_(triggerSize), offsetTrigger_(offsetTrigger),
      vibrationService_(framework::ServiceLocator::GetService<services::IVibrationService>()) {}

engine::Task<void> DragConstraint::OnExecute() {
  cancelSource_.Token().ThrowIfCancellationRequested();
  actor_ = RequireActor(world_, scannerId_);
  bounds_ = MakeZone(RequirePoint(*world_, triggerPointName_), offsetTrigger_, triggerSize_);
  boundsVibration_ = GrowZone(bounds_, distanceLimitedVibration_);
  auto self = SelfAs<DragConstraint>();
  // The subscription belongs to a member of this command, so the handler takes a weak pointer;
  // `self`, held by the coroutine, keeps the command alive while the run waits.
  std::weak_ptr<DragConstraint> weak = self;
  fingerHandlers_.OnUpdate([weak](engine::Finger&) {
    if (auto command = weak.lock()) command->HandleFingerUpdate();
  });
  auto wait = engine::WaitForFlag(FlagOf(done_), cancelSource_.Token());
  co_await wait;
  fingerHandlers_.Reset();
}

void DragConstraint::HandleFingerUpdate() {
  if (!actor_ || !actor_->Input().IsSelected()) return;
  const engine::Transform* transform = actor_->Transform();
  if (transform == nullptr) return;
  const engine::Vec3 position = transform->Position();
  // Assigned, not latched: leaving the box before the wait looks at the flag clears it, and the
  // run goes on.
  done_ = ZoneContains(bounds_, position);
  if (ZoneContains(boundsVibration_, position) && vibrationService_) vibrationService_->PlayLoopWeak();
}

void DragConstraint::Cancel() noexcept {
  DragListener::Cancel();
  cancelSource_.Cancel();
  fingerHandlers_.Reset();
}

} // namespace level::mechanics
