/*
 * Drives track 0 of a skeleton's animation state and answers questions about its animations. Each
 * call resolves the component anew, so a destroyed skeleton is noticed at the next call. The
 * queries report that by throwing, PlayAnimation logs it, and Refresh does nothing.
 */
#include "level/runtime/actors/animators/SkeletalAnimator.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"

namespace level {

std::string SkeletalAnimator::CurrentAnimationName() {
  auto* animation = animation_.Get();
  engine::skeleton::AnimationState* state = animation ? animation->GetAnimationState() : nullptr;
  std::shared_ptr<engine::skeleton::TrackEntry> entry = state ? state->GetCurrent(0) : nullptr;
  // A missing component, a missing state and an empty track all end as a null entry, so one
  // message covers the three.
  if (!entry) throw std::logic_error("No animation is playing on track 0");
  return entry->AnimationName();
}

void SkeletalAnimator::PlayAnimation(const std::string& animationName, bool loop) {
  try {
    auto* animation = animation_.Get();
    engine::skeleton::AnimationState* state = animation ? animation->GetAnimationState() : nullptr;
    // Thrown to reach the catch below, so this case is logged in the same form as an exception
    // from SetAnimation.
    if (state == nullptr) throw std::logic_error("The skeleton has no animation state");
    // An unknown name is logged by the state and changes nothing.
    state->SetAnimation(0, animationName, loop);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string(error.what()) + "\n  at SkeletalAnimator.PlayAnimation(\"" + animationName + "\")");
  }
}

void SkeletalAnimator::Refresh() {
  if (auto* animation = animation_.Get()) animation->ApplyAnimation();
}

float SkeletalAnimator::GetDuration(const std::string& animationName) {
  auto* animation = animation_.Get();
  // Held until the duration is read, because found points into this data.
  std::shared_ptr<const engine::skeleton::SkeletonData> data = animation ? animation->GetSkeletonData() : nullptr;
  const engine::skeleton::Animation* found = data ? data->FindAnimation(animationName) : nullptr;
  if (found == nullptr) throw std::invalid_argument("Animation not found: " + animationName);
  return found->Duration();
}

} // namespace level
