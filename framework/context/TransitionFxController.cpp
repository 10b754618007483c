/*
 * Setters store a local copy and also write to the effect when it is alive; getters prefer the
 * effect and fall back to the copy. The last value set therefore stays readable after the effect
 * has gone.
 */
#include "framework/context/TransitionFxController.h"

namespace framework {

float TransitionFxController::TransitionProgress() const {
  if (const auto* effect = screenTransition.Get()) return effect->Cutoff();
  return progress_;
}

void TransitionFxController::SetTransitionProgress(float progress) {
  progress_ = progress;
  if (auto* effect = screenTransition.Get()) effect->SetCutoff(progress);
}

bool TransitionFxController::IsTransitioning() const {
  if (const auto* effect = screenTransition.Get()) return effect->IsTransitioning();
  return transitioning_;
}

void TransitionFxController::SetTransitioning(bool transitioning) {
  transitioning_ = transitioning;
  if (auto* effect = screenTransition.Get()) effect->SetTransitioning(transitioning);
}

} // namespace framework
