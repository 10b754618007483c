#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine::skeleton {
class SkeletonAnimation;
}

namespace actors {

// What the animation engine asks of a skeletal-animation component, always on track 0.
// Every operation takes a component that may be null.
class SkeletonAnimationExtension {
public:
  using Component = engine::skeleton::SkeletonAnimation;

  // Drops the asset's loaded data so that it is read again, then builds the component
  // anew from it.
  static void Reload(Component* component);
  // Track 0's current animation has exactly this name.
  static bool IsPlaying(const Component* component, const std::string& name);
  // False without an animation state, or when `name` already plays and `restart` is not
  // asked for; else it replaces what plays on track 0.
  static bool ChangeAnimation(Component* component, const std::string& name, bool loop, bool restart);
  // True when `name` already plays (and `restart` is not asked for); else changes to it
  // (never restarting it) and answers false.
  static bool EnsureSetAnimation(Component* component, const std::string& name, bool loop, bool restart);
  // In the skeleton data's order; case-sensitive.
  static std::vector<std::string> GetAnimationNamesContainString(const Component* component, const std::string& text);
  static std::optional<std::string> GetAnimationNameContainString(const Component* component, const std::string& text);
  // True when nothing plays on track 0.
  static bool IsCurrentAnimationComplete(const Component* component);
  // Empty when nothing plays on track 0.
  static std::string CurrentAnimationName(const Component* component);
};

} // namespace actors
