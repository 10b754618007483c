/*
 * Turns finger updates and releases into the end of a run, with `complete_` as the flag the
 * coroutine sleeps on. In the default mode the finger update raises it; with `waitToCenter_` the
 * release handler starts a glide whose end raises it. A release elsewhere goes through FlyBack,
 * which holds `lockInput_` until the flight lands, so a release in mid-flight starts no second
 * tween. The builder calls only set fields, which the handlers read when they fire.
 */
#include "level/mechanics/snapback/DragSnap.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "framework/ServiceLocator.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/mechanics/ActorLife.h"
#include "level/runtime/factory/CommandFactory.h"
#include "services/vibration/IVibrationService.h"

namespace level::mechanics {

DragSnap::DragSnap(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world,
                   std::string actorId, std::string triggerPointName, engine::Vec2 triggerSize, float snapDuration)
    : commandFactory_(std::move(commandFactory)), world_(std::move(world)), actorId_(std::move(actorId)),
      triggerPointName_(std::move(triggerPointName)), triggerSize_(triggerSize), snapDuration_(snapDuration),
      vibrationService_(framework::ServiceLocator::GetService<services::IVibrationService>()) {}

std::shared_ptr<DragSnap> DragSnap::ActiveComeBack(float delay) {
  timeDelayComeback_ = delay;
  isComeBack_ = true;
  return SelfAs<DragSnap>();
}

std::shared_ptr<DragSnap> DragSnap::AddAnimDown(std::shared_ptr<BaseCommand> command) {
  held_.Set(*this, kDown, std::move(command));
  return SelfAs<DragSnap>();
}

std::shared_ptr<DragSnap> DragSnap::AddAnimUp(std::shared_ptr<BaseCommand> command) {
  held_.Set(*this, kUp, std::move(command));
  return SelfAs<DragSnap>();
}

std::shared_ptr<DragSnap> DragSnap::WaitToCenter() {
  waitToCenter_ = true;
  return SelfAs<DragSnap>();
}

std::function<void()> DragSnap::SetTriggerSize(float x, float y) {
  // Holds the box, not the command: the script may call it at any time, or never.
  return [bounds = bounds_, x, y] { bounds->size = engine::Vec3(x, y, 0.0f); };
}

void DragSnap::VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const {
  DragListener::VisitChildren(visit);
  held_.Visit(visit);
}

void DragSnap::TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept {
  DragListener::TakeChildren(out);
  held_.TakeAll(out);
}

engine::Task<void> DragSnap::OnExecute() {
  // Cancelled for good: end at once, before anything is subscribed again.
  cancelSource_.Token().ThrowIfCancellationRequested();
  *lockInput_ = false;
  actor_ = RequireActor(world_, actorId_);
  startingPos_ = RequireTransform(*actor_).Position();
  const engine::Vec3 point = RequirePoint(*world_, triggerPointName_);
  // The box is then written through the shared pointer instead of being replaced, so a resize
  // action handed out before this run still reaches the box that the handlers test.
  targetPos_ = engine::Vec3(point.x, point.y, 0.0f);
  *bounds_ = MakeZone(targetPos_, engine::Vec2(0.0f, 0.0f), triggerSize_);
  boundsVibration_ = GrowZone(*bounds_, distanceLimitedVibration_);

  auto self = SelfAs<DragSnap>();
  std::weak_ptr<DragSnap> weak = self;
  inputHandlers_.Make(self, &DragSnap::HandleSelected, &DragSnap::HandleDeselected);
  inputHandlers_.Add(actor_->Input());
  fingerHandlers_.OnUpdate([weak](engine::Finger&) {
    if (auto command = weak.lock()) command->HandleFingerUpdate();
  });

  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
  RemoveHandlers();
}

void DragSnap::HandleFingerUpdate() {
  if (!actor_ || !actor_->Input().IsSelected()) return;
  const engine::Transform* transform = actor_->Transform();
  if (transform == nullptr) return;
  const engine::Vec3 position = transform->Position();
  // `complete_` keeps this branch to one pass: updates that arrive before the waiting run wakes do
  // not schedule a second return.
  if (!waitToCenter_ && !complete_ && ZoneContains(*bounds_, position)) {
    if (isComeBack_) WaitComeBack(timeDelayComeback_).Forget();
    complete_ = true;
    inside_ = true;
  }
  if (ZoneContains(boundsVibration_, position) && vibrationService_) vibrationService_->PlayLoopWeak();
}

void DragSnap::HandleSelected() {
  if (commandFactory_) RemoveMechanicHint(*commandFactory_).Forget();
  RunHeld(kDown);
}

void DragSnap::HandleDeselected() {
  if (*lockInput_ || !actor_) return; // flying back: the release does not count
  engine::Transform* transform = actor_->Transform();
  if (transform == nullptr) return;
  // Only this mode judges the place of release; in the default mode `inside_` stays as the finger
  // update left it.
  if (waitToCenter_) inside_ = ZoneContains(*bounds_, transform->Position());
  if (inside_) {
    if (vibrationService_ && vibrationService_->HasVibrator()) vibrationService_->Stop();
    // Detached before the glide begins, so another release cannot start a second tween from here.
    // The rest of this call still runs, and with it the up command.
    RemoveHandlers();
    std::weak_ptr<DragSnap> weak = SelfAs<DragSnap>();
    moveTween_ = engine::DOMove(transform, targetPos_, snapDuration_).OnComplete([weak] {
      if (auto command = weak.lock()) command->complete_ = true;
    });
  } else {
    FlyBack();
  }
  RunHeld(kUp);
}

void DragSnap::FlyBack() {
  engine::Transform* transform = actor_ ? actor_->Transform() : nullptr;
  // Leaves before the lock is raised: without a transform there would be no tween whose end lowers
  // it, and later releases would be ignored until the next run resets it.
  if (transform == nullptr) return;
  *lockInput_ = true;
  moveTween_ =
      engine::DOMove(transform, startingPos_, snapDuration_).OnComplete([lock = lockInput_] { *lock = false; });
}

// Seconds become milliseconds: a delay of 1.5 waits 1500, while zero or a negative delay waits 0.
// `self` keeps the command alive across the wait, because its members are read afterwards. The
// actor is checked after the wait, not before, since it may leave the level in the meantime.
engine::Task<void> DragSnap::WaitComeBack(float delay) {
  auto self = SelfAs<DragSnap>();
  // No token: a cancel does not stop the return. It ends with the level all the same.
  auto wait = engine::Delay(delay > 0.0f ? static_cast<double>(delay) * 1000.0 : 0.0);
  co_await wait;
  if (StillInLevel(world_, actor_)) FlyBack();
}

void DragSnap::RunHeld(std::size_t index) {
  if (auto command = held_.Get(index)) command->Execute().Forget();
}

void DragSnap::RemoveHandlers() noexcept {
  if (actor_) inputHandlers_.Remove(actor_->Input());
  fingerHandlers_.Reset();
}

void DragSnap::Cancel() noexcept {
  DragListener::Cancel();
  cancelSource_.Cancel();
  // A cancel may come before a run has found its actor; then there is no input to detach from.
  if (actor_) inputHandlers_.Remove(actor_->Input());
  fingerHandlers_.Reset();
}

} // namespace level::mechanics
