/*
 * One shared run serves the whole scale family: GetShape tells it which transform and axes to use,
 * the start scale is written at once, and a tween then leads to the end scale. The tween's
 * callback sets the flag the coroutine waits on, while Cancel ends that wait through the token.
 */
#include "level/commands/motion/Scale.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "level/commands/motion/MotionSupport.h"

namespace level::commands {

ScaleCommandBase::ScaleCommandBase(level::WorldRef world, std::string id, float scaleFrom, float scaleTo,
                                   float duration)
    : id_(std::move(id)), world_(std::move(world)), scaleFrom_(scaleFrom), scaleTo_(scaleTo), duration_(duration) {}

void ScaleCommandBase::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
  if (GetShape().killOnCancel) tween_.Kill();
}

engine::Task<void> ScaleCommandBase::OnExecute() {
  complete_ = false;
  const Shape shape = GetShape();
  auto actor = RequireActor(world_, id_);
  engine::Transform& target =
      shape.target == Target::GraphicRoot ? RequireGraphicRoot(*actor) : RequireTransform(*actor);
  // Reading the current scale first keeps the axes that are not animated: (2, 3, 1) with Axes::X
  // and a start of 0.5 becomes (0.5, 3, 1).
  engine::Vec3 scale = target.LocalScale();
  switch (shape.axes) {
  case Axes::All: scale = {scaleFrom_, scaleFrom_, scaleFrom_}; break;
  case Axes::X: scale.x = scaleFrom_; break;
  case Axes::Y: scale.y = scaleFrom_; break;
  }
  target.SetLocalScale(scale);

  std::weak_ptr<ScaleCommandBase> self = SelfAs<ScaleCommandBase>();
  auto onComplete = [self] {
    if (auto command = self.lock()) command->complete_ = true;
  };
  switch (shape.axes) {
  case Axes::All: tween_ = engine::DOScale(&target, scaleTo_, duration_); break;
  case Axes::X: tween_ = engine::DOScaleX(&target, scaleTo_, duration_); break;
  case Axes::Y: tween_ = engine::DOScaleY(&target, scaleTo_, duration_); break;
  }
  // Ease and callback are attached once here, whichever axes the switch chose.
  tween_.SetEase(engine::Ease::Linear).OnComplete(onComplete);
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
}

engine::Task<void> Scale::OnUndo() {
  complete_ = false;
  co_return;
}

} // namespace level::commands
