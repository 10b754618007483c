/*
 * Wraps a skeletal-animation component for callers that may hold null, answering from track 0's
 * current entry or from the skeleton data. Changing and asking share one test, IsPlaying, so
 * ChangeAnimation replaces an animation with itself only when a restart is asked for.
 */
#include "actors/animation/SkeletonAnimationExtension.h"

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataAsset.h"

namespace actors {
namespace {

// A null at any link, whether component, state or entry, comes out as null, so callers need one
// check.
std::shared_ptr<engine::skeleton::TrackEntry> Current(const engine::skeleton::SkeletonAnimation* component) {
  if (!component) return nullptr;
  engine::skeleton::AnimationState* state = component->GetAnimationState();
  return state ? state->GetCurrent(0) : nullptr;
}

} // namespace

void SkeletonAnimationExtension::Reload(Component* component) {
  if (!component) return;
  // Clear comes before Initialize(true) so that the rebuild does not pick up the data already
  // loaded.
  if (const auto& asset = component->GetSkeletonDataAsset()) asset->Clear();
  component->Initialize(true);
}

bool SkeletonAnimationExtension::IsPlaying(const Component* component, const std::string& name) {
  auto entry = Current(component);
  return entry && entry->AnimationName() == name;
}

bool SkeletonAnimationExtension::ChangeAnimation(Component* component, const std::string& name, bool loop,
                                                 bool restart) {
  engine::skeleton::AnimationState* state = component ? component->GetAnimationState() : nullptr;
  if (!state) return false;
  if (!restart && IsPlaying(component, name)) return false;
  // An unknown name is logged by the state and leaves what plays.
  (void)state->SetAnimation(0, name, loop);
  // True means the request reached the state, not that the name exists.
  return true;
}

bool SkeletonAnimationExtension::EnsureSetAnimation(Component* component, const std::string& name, bool loop,
                                                    bool restart) {
  // Suits repeated calls: the first switches and answers false, the next finds the name playing
  // and answers true. With restart set it answers false each time, and a name the skeleton lacks
  // never gets to true.
  if (!restart && IsPlaying(component, name)) return true;
  (void)ChangeAnimation(component, name, loop, false); // the answer is false whether it changed or not
  return false;
}

std::vector<std::string> SkeletonAnimationExtension::GetAnimationNamesContainString(const Component* component,
                                                                                    const std::string& text) {
  std::vector<std::string> names;
  auto data = component ? component->GetSkeletonData() : nullptr;
  if (!data) return names;
  for (const auto& animation : data->Animations()) {
    // find matches anywhere in the name, so "run" selects both "run" and "prerun".
    if (animation->Name().find(text) != std::string::npos) names.push_back(animation->Name());
  }
  return names;
}

std::optional<std::string> SkeletonAnimationExtension::GetAnimationNameContainString(const Component* component,
                                                                                     const std::string& text) {
  auto names = GetAnimationNamesContainString(component, text);
  if (names.empty()) return std::nullopt;
  return names.front();
}

bool SkeletonAnimationExtension::IsCurrentAnimationComplete(const Component* component) {
  auto entry = Current(component);
  return !entry || entry->IsComplete();
}

std::string SkeletonAnimationExtension::CurrentAnimationName(const Component* component) {
  auto entry = Current(component);
  return entry ? entry->AnimationName() : std::string();
}

} // namespace actors
