/*
 * Drives a screen effect's cutoff with one tween and reports progress and completion to the base
 * transition. Starting resets the progress, finds the effect and launches the tween; its
 * completion marks the transition done, and ending it returns the object to the pool. The mode
 * decides which way the cutoff runs.
 */
#include "screens/common/WipeTransition.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/transitions/PoolAccess.h"

namespace screens {

WipeTransition::~WipeTransition() { wipe_.Kill(); }

void WipeTransition::Awake() {
  BaseSceneTransition::Awake();
  // The search takes in inactive children too, so an effect that is switched off is still found.
  transition_ = Owner()->GetComponentInChildren<engine::ScreenTransitionEffect>(true);
}

void WipeTransition::StartTransition() {
  BaseSceneTransition::StartTransition();
  // A wipe left from an earlier start would go on writing the cutoff and could report this run
  // done too soon.
  wipe_.Kill();
  SetProgress(0);
  // Looks again when Awake found no effect or the one it found has since gone.
  if (!transition_) transition_ = Owner()->GetComponentInChildren<engine::ScreenTransitionEffect>(true);
  engine::ScreenTransitionEffect* effect = transition_.Get();
  if (!effect) {
    // Nothing to wipe: done now rather than keep a scene change waiting for ever.
    engine::Log::Error("Wipe effect not found on " + Owner()->Name());
    DoneTransition();
    return;
  }
  const bool out = wipeMode_ == WipeMode::Out;
  effect->SetMode(engine::ScreenTransitionEffect::Mode::Wipe);
  effect->SetTransitioning(true);
  // Out starts from a clear screen and covers it; in starts covered and clears it.
  effect->SetCutoff(out ? 0.0f : 1.0f);
  const float end = out ? 1.0f : 0.0f;

  // The tween's callbacks hold references that turn empty, not raw pointers, so each checks that
  // the effect and the transition still exist.
  engine::Ref<engine::ScreenTransitionEffect> target(effect);
  engine::Ref<WipeTransition> self(this);
  wipe_ = engine::To<float>([target] { return target ? target->Cutoff() : 0.0f; },
                            [target, self, out](float cutoff) {
                              if (target) target->SetCutoff(cutoff);
                              // Progress rises from 0 to 1 in both modes. Going in, the cutoff
                              // falls from 1 to 0, so a cutoff of 0.25 is a progress of 0.75.
                              if (self) self->SetProgress(out ? cutoff : 1.0f - cutoff);
                            },
                            end, duration_);
  wipe_.SetEase(ease_).SetTarget(engine::TweenTarget(this)).OnComplete([self, target] {
    if (target) target->SetTransitioning(false);
    if (self) self->DoneTransition();
  });
}

// Also called directly when there is no effect, so it sets full progress itself instead of relying
// on the tween's last step.
void WipeTransition::DoneTransition() {
  SetProgress(1);
  SetDone(true);
}

void WipeTransition::EndTransition() {
  BaseSceneTransition::EndTransition();
  // Comes last, since the object belongs to the pool from here on.
  framework::ReturnToPool(Owner());
}

void WipeTransition::ReadFields(WipeTransition& transition, engine::ComponentFields& fields) {
  std::string mode;
  if (fields.Read("wipeMode", mode)) {
    if (mode == "In") {
      transition.wipeMode_ = WipeMode::In;
    } else if (mode == "Out") {
      transition.wipeMode_ = WipeMode::Out;
    } else {
      // An unknown mode only warns; the mode set before stays.
      fields.Warn("unknown wipe mode \"" + mode + "\"");
    }
  }
  fields.Read("duration", transition.duration_);
  std::string ease;
  if (fields.Read("ease", ease)) transition.ease_ = engine::EaseFromName(ease);
}

} // namespace screens
