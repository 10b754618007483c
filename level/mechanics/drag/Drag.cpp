/*
 * Runs a drag as two waits in a row, each ended by a flag that a callback sets. OnExecute builds
 * the target box and a larger one around it, subscribes the handlers and waits for finalComplete_,
 * which the finger handlers write; it then starts the glide and waits for endSnapComplete_, which
 * the tween's completion sets. Both waits also end through the token of cancelSource_, which
 * Cancel fires. Arrive can run before or after the glide, and arrived_ tells OnExecute whether it
 * still has to.
 */
#include "level/mechanics/drag/Drag.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/mechanics/drag/AllowDrag.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level::mechanics {

Drag::Drag(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world, std::string actorId,
           std::string triggerPointName, engine::Vec2 triggerSize, engine::Vec2 offsetTrigger)
    : commandFactory_(std::move(commandFactory)), world_(std::move(world)), actorId_(std::move(actorId)),
      triggerPointName_(std::move(triggerPointName)), triggerSize_(triggerSize), offsetTrigger_(offsetTrigger) {}

std::shared_ptr<Drag> Drag::ActiveComplete() {
  activeCompleteUI_ = true;
  return SelfAs<Drag>();
}

std::shared_ptr<Drag> Drag::AddTrueMask(std::string idTrueMask) {
  idTrueMask_ = std::move(idTrueMask);
  return SelfAs<Drag>();
}

engine::Task<void> Drag::OnExecute() {
  // Cancelled for good: end at once, before anything is subscribed again.
  cancelSource_.Token().ThrowIfCancellationRequested();
  actor_ = RequireActor(world_, actorId_);
  const engine::Vec3 point = RequirePoint(*world_, triggerPointName_);
  bounds_ = MakeZone(point, offsetTrigger_, triggerSize_);
  // The limit of 3 is the growth of the whole width, 1.5 on each side: a box 2 wide becomes 5
  // wide.
  boundsVibration_ = GrowZone(bounds_, distanceLimitedVibration_);

  auto self = SelfAs<Drag>();
  // The finger and tween callbacks hold the command weakly, so they don't keep it alive, while
  // `self` in the coroutine does so during the waits.
  std::weak_ptr<Drag> weak = self;
  inputHandlers_.Make(self, &Drag::HandleSelected, &Drag::HandleDeselected);
  inputHandlers_.Add(actor_->Input());
  fingerHandlers_.OnUpdate([weak](engine::Finger&) {
    if (auto command = weak.lock()) command->HandleFingerUpdate();
  });
  fingerHandlers_.OnUp([weak](engine::Finger&) {
    if (auto command = weak.lock()) command->HandleFingerUp();
  });

  auto wait = engine::WaitForFlag(FlagOf(finalComplete_), cancelSource_.Token());
  co_await wait;
  // Unsubscribed before the glide, so finger events no longer touch the flags while the actor
  // moves to the centre.
  RemoveHandlers();

  engine::Transform& transform = RequireTransform(*actor_);
  const engine::Vec3 centre(bounds_.center.x, bounds_.center.y, 0.0f);
  snapTweenId_ = engine::DOMove(&transform, centre, kSnapSeconds).OnComplete([weak] {
    if (auto command = weak.lock()) command->endSnapComplete_ = true;
  });
  // With the token: a cancel kills the glide, and nothing would set the flag any more.
  auto snap = engine::WaitForFlag(FlagOf(endSnapComplete_), cancelSource_.Token());
  co_await snap;
  // A release near the box completes without an update inside it: arrive now.
  if (!arrived_) Arrive();
}

void Drag::HandleSelected() { RunSelectTemplate(commandFactory_).Forget(); }

void Drag::HandleDeselected() { RunDeselectTemplate().Forget(); }

// Tests the actor's position, not the finger's. While the actor is not selected nothing is
// updated, so insideVibration_ keeps its last result for HandleFingerUp to read after the
// selection has ended.
void Drag::HandleFingerUpdate() {
  if (!actor_ || !actor_->Input().IsSelected()) return;
  const engine::Transform* transform = actor_->Transform();
  if (transform == nullptr) return;
  const engine::Vec3 position = transform->Position();
  finalComplete_ = ZoneContains(bounds_, position);
  if (finalComplete_) {
    Arrive();
  } else if (activeCompleteUI_) {
    ScaleTrueMask(false);
  }
  insideVibration_ = ZoneContains(boundsVibration_, position);
  if (insideVibration_) PlayWeakVibration();
}

// With a box 2 wide centred on x = 0, the grown box reaches x = 2.5: a release with the actor last
// seen at 2.2 completes the drag, one at 2.6 leaves it waiting.
void Drag::HandleFingerUp() {
  if (insideVibration_) finalComplete_ = true;
}

void Drag::Arrive() {
  arrived_ = true;
  // Started without awaiting, because Arrive is also called from a finger callback, which cannot
  // wait.
  commandFactory_->AllowInput(actorId_, false)->Execute().Forget();
  commandFactory_->AllowDrag(actorId_, false, false, false)->Execute().Forget();
  ScaleTrueMask(true);
}

void Drag::ScaleTrueMask(bool show) {
  // The mask's actor is looked up at each call, so a mask that is not in the world is skipped this
  // time and can still be scaled later.
  if (idTrueMask_.empty() || !world_ || !world_->HasActor(idTrueMask_)) return;
  std::shared_ptr<BaseCommand>& command = show ? showTrueMask_ : hideTrueMask_;
  const float scale = show ? 1.0f : 0.0f;
  if (!command) command = commandFactory_->ScaleTransform(idTrueMask_, scale, scale, 0.0f);
  command->Execute().Forget();
}

void Drag::RemoveHandlers() noexcept {
  if (actor_) inputHandlers_.Remove(actor_->Input());
  fingerHandlers_.Reset();
}

void Drag::Cancel() noexcept {
  DragListener::Cancel();
  cancelSource_.Cancel();
  CancelTemplateCopies();
  // actor_ is null when the cancel comes before the first run.
  if (actor_) inputHandlers_.Remove(actor_->Input());
  snapTweenId_.Kill();
  fingerHandlers_.Reset();
}

} // namespace level::mechanics
