/*
 * Drives an alpha tween on an actor's graphic and suspends the command until a shared flag reports
 * completion. OnExecute prepares the token, the tween and the wait in that order, and Cancel
 * reaches the running pair through the two members that hold them.
 */
#include "level/commands/look/Fade.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "level/commands/look/LookSupport.h"

namespace level::commands {

void Fade::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
  // Cancelling the source ends the wait; killing the tween is what stops further alpha writes.
  tween_.Kill();
}

engine::Task<void> Fade::OnExecute() {
  cancelSource_ = engine::CancellationTokenSource();
  engine::CancellationToken token = cancelSource_.Token();
  auto complete = std::make_shared<bool>(false);
  std::shared_ptr<level::IActor> actor = RequireActor(world_, actorId_);
  actor->Graphic().SetAlpha(fromAlpha_);
  // Getter and setter share this value, so the tween takes its start from here and not from the
  // graphic.
  auto alpha = std::make_shared<float>(fromAlpha_);
  // The actor is held weakly: a removed actor stops being faded, it is not kept alive.
  std::weak_ptr<level::IActor> weakActor = actor;
  tween_ = engine::To<float>([alpha] { return *alpha; },
                             [alpha, weakActor](float value) {
                               *alpha = value;
                               if (auto live = weakActor.lock()) live->Graphic().SetAlpha(value);
                             },
                             toAlpha_, duration_)
               .SetTarget(engine::TweenTarget(actor->Transform()))
               .OnComplete([complete] { *complete = true; });
  auto wait = engine::WaitForFlag(complete, token);
  co_await wait;
}

} // namespace level::commands
