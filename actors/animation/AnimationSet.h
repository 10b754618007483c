#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace actors {

// One row of an animation set: the name asked for and the animation that plays for it.
struct SwappableAnimation {
  std::string original;
  std::string newAnimation;
};

// A keyed table of the animation names an actor has and what plays for each. The rows are
// the authored form; the lookup is rebuilt from them by InitializeRuntime, and Clear and
// RemoveDuplicate edit the rows only.
class AnimationSet {
public:
  AnimationSet() = default;
  explicit AnimationSet(std::string keyword, std::vector<SwappableAnimation> rows = {})
      : keyword_(std::move(keyword)), swapAnimations_(std::move(rows)) {}

  std::vector<SwappableAnimation>& SwappableAnimations() { return swapAnimations_; }
  const std::vector<SwappableAnimation>& SwappableAnimations() const { return swapAnimations_; }
  const std::string& Keyword() const { return keyword_; }
  void SetKeyword(std::string keyword) { keyword_ = std::move(keyword); }

  // The lookup from the rows in order. A second row of the same name cannot be looked up:
  // it is logged and left out of the lookup.
  void InitializeRuntime();
  void Clear() { swapAnimations_.clear(); }
  // Keeps the first row of each name, in order of first appearance.
  void RemoveDuplicate();
  // Every row plays prefix + its name.
  void AddAnimationNamePrefix(const std::string& prefix);
  // A row for a name already looked up is refused (logged).
  void AddSwapAnimation(const std::string& original, const std::string& swap);
  bool HasAnimation(const std::string& name) const { return swapDict_.contains(name); }
  // What plays for `name`: its row's animation, or the name itself.
  std::string GetSwapAnimation(const std::string& name) const;

private:
  bool AddToLookup(const SwappableAnimation& row);

  std::string keyword_;
  std::vector<SwappableAnimation> swapAnimations_;
  std::unordered_map<std::string, SwappableAnimation> swapDict_;
};

} // namespace actors
