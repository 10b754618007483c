#include "level/commands/motion/Rotation.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "level/commands/motion/MotionSupport.h"

namespace level::commands {

RotateZ::RotateZ(level::WorldRef world, std::string actorId, float toAngle, float duration)
    : toAngle_(toAngle), actorId_(std::move(actorId)), duration_(duration), world_(std::move(world)) {}

void RotateZ::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
  tween_.Kill();
}

engine::Task<void> RotateZ::OnExecute() {
  complete_ = false;
  actor_ = RequireActor(world_, actorId_);
  engine::Transform& transform = RequireTransform(*actor_);
  std::weak_ptr<RotateZ> self = SelfAs<RotateZ>();
  // Step-by-step turns about the local axis: a facing (yaw 180) mirrors the turn on screen.
  // No ease is set: the tweens' default applies.
  tween_ = engine::DORotate(&transform, {0.0f, 0.0f, toAngle_}, duration_, engine::RotateMode::LocalAxisAdd)
               .OnComplete([self] {
                 if (auto command = self.lock()) command->complete_ = true;
               });
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
}

} // namespace level::commands
