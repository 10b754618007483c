#pragma once

#include "engine/core/Object.h"
#include "engine/render/ScreenTransitionEffect.h"
#include "framework/scenes/SingletonComponent.h"

namespace framework {

// The scene's full-screen transition effect, reachable as a singleton. Without an effect
// the values are kept here so that readers still see what was set.
class TransitionFxController : public SingletonComponent<TransitionFxController> {
public:
  engine::Ref<engine::ScreenTransitionEffect> screenTransition;

  // 0 leaves the screen clear, 1 covers it.
  float TransitionProgress() const;
  void SetTransitionProgress(float progress);
  bool IsTransitioning() const;
  void SetTransitioning(bool transitioning);

private:
  float progress_ = 0;
  bool transitioning_ = false;
};

} // namespace framework
