#pragma once

#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level/runtime/actors/ActorParts.h"

namespace level {

// Plays the actor's skeleton animations on track 0.
class SkeletalAnimator : public IAnimator {
public:
  explicit SkeletalAnimator(engine::skeleton::SkeletonAnimation* animation) : animation_(animation) {}

  // Throws std::logic_error when nothing plays on track 0.
  std::string CurrentAnimationName() override;
  // Replaces what plays on track 0. A failure is logged as one error line (message, "\n",
  // where it happened) and what played before keeps playing.
  void PlayAnimation(const std::string& animationName, bool loop) override;
  // Poses the skeleton from the animation state now, so a skin just set shows.
  void Refresh() override;
  // Throws std::invalid_argument when the skeleton has no such animation.
  float GetDuration(const std::string& animationName) override;

  engine::skeleton::SkeletonAnimation* Animation() const { return animation_.Get(); }

private:
  engine::Ref<engine::skeleton::SkeletonAnimation> animation_;
};

} // namespace level
