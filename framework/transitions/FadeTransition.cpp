/*
 * Runs a transition as a tween on an image's alpha. StartTransition stops what the last run left
 * behind, sets the start alpha and launches the tween, whose updates turn alpha into progress and
 * whose completion sets the done flag. That change of flag calls EndTransition, which schedules
 * the return to the pool.
 */
#include "framework/transitions/FadeTransition.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/ValueTween.h"
#include "framework/transitions/PoolAccess.h"

namespace framework {

FadeTransition::~FadeTransition() {
  fade_.Kill();
  if (returnCall_ != 0) engine::ValueTween::Cancel(returnCall_);
}

void FadeTransition::Awake() {
  BaseSceneTransition::Awake();
  image_ = Owner()->GetComponentInChildren<engine::ui::Image>(true);
}

void FadeTransition::StartTransition() {
  BaseSceneTransition::StartTransition();
  float start = 0;
  float end = 0;
  switch (fadeMode_) {
  case FadeMode::FadeIn: start = 0, end = 1; break;
  case FadeMode::FadeOut: start = 1, end = 0; break;
  default: throw std::out_of_range("fadeMode");
  }

  // A restart within the last run's grace period keeps the object out of the pool.
  fade_.Kill();
  if (returnCall_ != 0) engine::ValueTween::Cancel(returnCall_);
  returnCall_ = 0;
  SetProgress(0);

  if (!image_) image_ = Owner()->GetComponentInChildren<engine::ui::Image>(true);
  engine::ui::Image* image = image_.Get();
  if (!image) {
    // Nothing to fade: end now rather than keep a scene change waiting for ever.
    engine::Log::Error("Fade image not found on " + Owner()->Name());
    // Turning the flag on runs EndTransition, so the object still goes back to the pool without an
    // image.
    SetDone(true);
    SetProgress(1);
    return;
  }

  engine::Color color = image->GetColor();
  color.a = start;
  image->SetColor(color);
  // This is 1 in both modes. A FadeOut that has reached alpha 0.25 reports |0.25 - 1| / 1 = 0.75.
  const float difference = std::fabs(end - start);

  engine::Ref<engine::ui::Image> target = image_;
  // The callbacks hold handles instead of raw pointers, because the image or this component may be
  // destroyed while the tween runs; each callback checks the handles it uses.
  engine::Ref<FadeTransition> self(this);
  fade_ = engine::To<float>([target] { return target ? target->GetColor().a : 0.0f; },
                            [target](float alpha) {
                              if (!target) return;
                              engine::Color c = target->GetColor();
                              c.a = alpha;
                              target->SetColor(c);
                            },
                            end, duration_);
  // Stops with the transition; the image alone going only stops the writes.
  fade_.SetTarget(engine::TweenTarget(this))
      .OnUpdate([self, target, start, difference] {
        if (!self || !target) return;
        self->SetProgress(std::fabs(target->GetColor().a - start) / difference);
      })
      .OnComplete([self] {
        if (!self) return;
        self->SetDone(true);
        self->SetProgress(1);
      });
}

void FadeTransition::EndTransition() {
  BaseSceneTransition::EndTransition();
  returnCall_ = ReturnToPoolLater(engine::Ref<engine::GameObject>(Owner()), 0.5f);
}

} // namespace framework
