/*
 * Answers which animation plays for a requested name, using a hash lookup that holds copies of the
 * authored rows. Queries read the lookup alone, so rows edited directly stay unseen until it is
 * rebuilt.
 */
#include "actors/animation/AnimationSet.h"

#include <unordered_set>

#include "engine/core/Log.h"

namespace actors {

bool AnimationSet::AddToLookup(const SwappableAnimation& row) {
  if (!swapDict_.emplace(row.original, row).second) {
    engine::Log::Error("Animation set \"" + keyword_ + "\" has a second row for \"" + row.original + "\"");
    return false;
  }
  return true;
}

void AnimationSet::InitializeRuntime() {
  swapDict_.clear();
  for (const SwappableAnimation& row : swapAnimations_)
    (void)AddToLookup(row); // a repeated row is logged and stays out of the lookup
}

void AnimationSet::RemoveDuplicate() {
  std::unordered_set<std::string> seen;
  std::vector<SwappableAnimation> kept;
  kept.reserve(swapAnimations_.size());
  for (SwappableAnimation& row : swapAnimations_) {
    // insert copies the name into seen before the row is moved from, so the set never holds an
    // emptied string.
    if (seen.insert(row.original).second) kept.push_back(std::move(row));
  }
  swapAnimations_ = std::move(kept);
}

void AnimationSet::AddAnimationNamePrefix(const std::string& prefix) {
  swapDict_.clear();
  for (SwappableAnimation& row : swapAnimations_) {
    // The prefix goes on original, not on the previous newAnimation, so a second call replaces the
    // first prefix instead of stacking on it: "b_" turns idle into b_idle.
    row.newAnimation = prefix + row.original;
    (void)AddToLookup(row);
  }
}

void AnimationSet::AddSwapAnimation(const std::string& original, const std::string& swap) {
  SwappableAnimation row{original, swap};
  // The lookup decides first, so a refused row reaches neither container.
  if (AddToLookup(row)) swapAnimations_.push_back(std::move(row));
}

std::string AnimationSet::GetSwapAnimation(const std::string& name) const {
  auto it = swapDict_.find(name);
  return it == swapDict_.end() ? name : it->second.newAnimation;
}

} // namespace actors
