#pragma once

#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/tween/Tween.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// Sets the actor's alpha to `fromAlpha`, tweens it to `toAlpha` over `duration` seconds of
// game time (default ease) and waits for the tween, first looking on the next frame.
// Unlike the other waiting commands every run makes a fresh cancellation source, so a
// cancel that came before the run does not stop it. Cancel ends the running wait at its
// next test and kills the tween, leaving the alpha it reached. Undo does nothing.
class Fade : public AutoCancelCommand {
  KELVRA_COMMAND(Fade)

public:
  Fade(level::WorldRef world, std::string actorId, float fromAlpha, float toAlpha, float duration)
      : world_(std::move(world)), actorId_(std::move(actorId)), fromAlpha_(fromAlpha), toAlpha_(toAlpha),
        duration_(duration) {}
  void Cancel() noexcept override;

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  float fromAlpha_;
  float toAlpha_;
  float duration_;
  engine::Tween tween_;
  engine::CancellationTokenSource cancelSource_;
};

} // namespace level::commands
