#pragma once

#include <memory>

#include "engine/async/CancellationToken.h"
#include "engine/core/Object.h"
#include "engine/templates/Template.h"
#include "engine/tween/Tween.h"
#include "level/runtime/commands/AutoCancelCommand.h"

namespace engine {
class GameObject;
}

namespace level::commands {

// Lays the full-screen overlay from the pool over everything, fades its "Image" from the
// alpha it has to the target alpha over `duration` seconds (default ease), waits for the
// fade and gives the overlay back to the pool. The overlay keeps the alpha it was given
// back with, so a fade-in right after a fade-out starts from opaque.
//
// One cancellation source for the command's life: once cancelled, a later run still lays
// its overlay and starts its fade, then ends at once. Cancel kills this command's fade
// only. A fade that does not finish (cancelled or failed) gives its overlay back clear, so
// nothing is left covering the next level.
class ScreenFadeCommand : public AutoCancelCommand {
public:
  // Where the overlay template lives; the authored copy serves when nothing is there.
  static constexpr const char* TemplatePath = "FX/ScreenFade/FadeCanvas";
  static constexpr const char* ShippedTemplatePath = "Templates/Level/FadeCanvas";

  void Cancel() noexcept override;
  float Duration() const { return duration_; }
  float TargetAlpha() const { return targetAlpha_; }

  static engine::TemplateRef LoadTemplate();

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  ScreenFadeCommand(float duration, float targetAlpha) : duration_(duration), targetAlpha_(targetAlpha) {}
  ScreenFadeCommand(const ScreenFadeCommand&) = default;

  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  float duration_;
  float targetAlpha_;
  engine::Tween tween_;
  engine::CancellationTokenSource cancelSource_;
};

// Brings the screen back: the overlay fades to transparent.
class ScreenFadeIn : public ScreenFadeCommand {
  KELVRA_COMMAND(ScreenFadeIn)

public:
  explicit ScreenFadeIn(float duration) : ScreenFadeCommand(duration, 0.0f) {}
  ScreenFadeIn(const ScreenFadeIn&) = default;
};

// Darkens the screen: the overlay fades to opaque.
class ScreenFadeOut : public ScreenFadeCommand {
  KELVRA_COMMAND(ScreenFadeOut)

public:
  explicit ScreenFadeOut(float duration) : ScreenFadeCommand(duration, 1.0f) {}
  ScreenFadeOut(const ScreenFadeOut&) = default;
};

} // namespace level::commands
