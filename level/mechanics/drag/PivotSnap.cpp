/*
 * Starts a move tween to a stored position each time an actor is deselected. OnExecute reads the
 * pivot once, so a point that moves later does not change the target until another run. The run
 * ends right after subscribing, while the handlers stay on the input until Cancel takes them off.
 */
#include "level/mechanics/drag/PivotSnap.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level::mechanics {

PivotSnap::PivotSnap(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world,
                     std::string actorId, std::string pivotName, float snapDuration)
    : commandFactory_(std::move(commandFactory)), world_(std::move(world)), actorId_(std::move(actorId)),
      pivotName_(std::move(pivotName)), snapDuration_(snapDuration) {}

engine::Task<void> PivotSnap::OnExecute() {
  actor_ = RequireActor(world_, actorId_);
  // Looked up before the handlers go on, so a missing point fails the run before it subscribes.
  pivotPos_ = RequirePoint(*world_, pivotName_);
  inputHandlers_.Make(SelfAs<PivotSnap>(), &PivotSnap::HandleSelected, &PivotSnap::HandleDeselected);
  inputHandlers_.Add(actor_->Input());
  co_return;
}

void PivotSnap::HandleSelected() {
  if (commandFactory_) RemoveMechanicHint(*commandFactory_).Forget();
}

void PivotSnap::HandleDeselected() {
  // Stopped first, so that an older glide does not pull the transform against the new one.
  tweenId_.Kill();
  engine::Transform* transform = actor_ ? actor_->Transform() : nullptr;
  if (transform == nullptr) return;
  tweenId_ = engine::DOMove(transform, pivotPos_, snapDuration_);
}

void PivotSnap::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  if (actor_) inputHandlers_.Remove(actor_->Input());
}

} // namespace level::mechanics
