/*
 * Both glide commands run the same way: clear the completion flag, find the actor, turn it if
 * asked, start a tween whose callback sets the flag, then suspend on that flag and the cancel
 * token. They differ in where the glide starts and in whether the tween handle is kept, which
 * decides what Cancel can stop.
 */
#include "level/commands/motion/Movement.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "level/commands/motion/MotionSupport.h"

namespace level::commands {
namespace {

// Equal x counts as moving right.
Direction DirectionOfTravel(engine::Vec3 start, engine::Vec3 end) {
  return start.x > end.x ? Direction::Left : Direction::Right;
}

} // namespace

MoveToActor::MoveToActor(level::WorldRef world, std::string actorId, std::string targetActorId, float duration,
                         engine::Vec3 offset)
    : world_(std::move(world)), actorId_(std::move(actorId)), targetActorId_(std::move(targetActorId)),
      duration_(duration), offset_(offset) {}

std::shared_ptr<level::commands::ICommand> MoveToActor::FaceTarget() {
  // Stays set once chosen, so a command that is executed again turns the actor again.
  setDir_ = true;
  return SelfAs<MoveToActor>();
}

void MoveToActor::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
  // Ending the wait does not stop the tween, so it is killed separately; otherwise the actor would
  // keep gliding.
  tween_.Kill();
}

engine::Task<void> MoveToActor::OnExecute() {
  // A true left from an earlier run would end the new wait at once.
  complete_ = false;
  actor_ = RequireActor(world_, actorId_);
  engine::Transform& transform = RequireTransform(*actor_);
  start_ = transform.Position();
  auto target = RequireActor(world_, targetActorId_);
  end_ = RequireTransform(*target).Position() + offset_;
  if (setDir_) {
    // The offset is already in the end point: from x 5 to a target at x 1 with offset x 2, the end
    // is 3 and the actor faces left.
    direction_ = DirectionOfTravel(start_, end_);
    ApplyFacing(transform, direction_);
  }
  // The command keeps the tween and the tween keeps the callback, so a strong pointer here could
  // hold the command alive through itself.
  std::weak_ptr<MoveToActor> self = SelfAs<MoveToActor>();
  tween_ = engine::DOMove(&transform, end_, duration_).SetEase(engine::Ease::Linear).OnComplete([self] {
    if (auto command = self.lock()) command->complete_ = true;
  });
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
}

MoveToPoint::MoveToPoint(level::WorldRef world, std::string actorId, std::string startPointName,
                         std::string endPointName, float duration, engine::Ease ease)
    : world_(std::move(world)), actorId_(std::move(actorId)), startPointName_(std::move(startPointName)),
      endPointName_(std::move(endPointName)), ease_(ease), duration_(duration) {}

std::shared_ptr<level::commands::ICommand> MoveToPoint::FaceTarget() {
  setDir_ = true;
  return SelfAs<MoveToPoint>();
}

void MoveToPoint::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  // The tween is left to run: the actor still reaches the end point.
  cancelSource_.Cancel();
}

engine::Task<void> MoveToPoint::OnExecute() {
  complete_ = false;
  // The points are looked up through the world before RequireActor runs, so a missing world must
  // be caught here.
  if (!world_) throw std::invalid_argument("MoveToPoint without a world");
  start_ = world_->FindPoint(startPointName_).Position();
  end_ = world_->FindPoint(endPointName_).Position();
  actor_ = RequireActor(world_, actorId_);
  engine::Transform& transform = RequireTransform(*actor_);
  // The tween is given only an end, so the actor must already stand on the start point when it
  // begins.
  transform.SetPosition(start_);
  if (setDir_) {
    direction_ = DirectionOfTravel(start_, end_);
    ApplyFacing(transform, direction_);
  }
  std::weak_ptr<MoveToPoint> self = SelfAs<MoveToPoint>();
  engine::DOMove(&transform, end_, duration_).SetEase(ease_).OnComplete([self] {
    if (auto command = self.lock()) command->complete_ = true;
  });
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
}

engine::Task<void> MoveToPoint::OnUndo() {
  complete_ = false;
  co_return;
}

} // namespace level::commands
