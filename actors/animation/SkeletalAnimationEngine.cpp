/*
 * Plays skeletal animations by logical name: a request is checked against the current set,
 * translated by it, and handed to SkeletonAnimationExtension for track 0. Initialize finds the
 * component, builds the lookups and selects a set; until a set is selected, name checks fail.
 * Const queries without a component give neutral answers such as 1, 0, null or empty, while
 * non-const calls that reach for a missing component run Initialize themselves. Lookups of bones,
 * slots, skins, events and durations go straight to the skeleton or its data, without the set.
 */
#include "actors/animation/SkeletalAnimationEngine.h"

#include "actors/animation/SkeletonAnimationExtension.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/templates/ComponentFields.h"

namespace actors {

using engine::skeleton::SkeletonAnimation;

SkeletonAnimation* SkeletalAnimationEngine::SkeletonAnimation() {
  // A missing component triggers a full Initialize, which also puts the current set back to the
  // first one, so a set chosen earlier by ChangeAnimationSet is lost when the component has to be
  // found again.
  if (!skeletonAnimation_) Initialize();
  return skeletonAnimation_.Get();
}

// A const reader cannot initialize: it answers what there is.
const SkeletonAnimation* SkeletalAnimationEngine::SkeletonAnimation() const { return skeletonAnimation_.Get(); }

void SkeletalAnimationEngine::Initialize() {
  skeletonAnimation_ = Owner()->GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true);
  // Sets must exist before the loop that builds their lookups. Authored sets arrive with rows
  // only, and without InitializeRuntime HasAnimation would reject their names.
  if (animationSets_.empty()) InitializeDefaultSet();
  for (AnimationSet& set : animationSets_)
    set.InitializeRuntime();
  currentSet_ = animationSets_.empty() ? -1 : 0;
}

void SkeletalAnimationEngine::InitializeDefaultSet() {
  if (animationSets_.empty()) AddNewAnimationSet("default");
}

void SkeletalAnimationEngine::AddNewAnimationSet(const std::string& key) {
  if (GetAnimationSet(key)) {
    engine::Log::Warning("Duplicate set " + key);
    return;
  }
  AnimationSet set;
  // The component is looked up from the owner here rather than through SkeletonAnimation(), which
  // could call Initialize, and that in turn leads back here by way of InitializeDefaultSet.
  const auto* holder = Owner()->GetComponentInChildren<engine::skeleton::SkeletonAnimation>(false);
  set.Clear();
  set.SetKeyword(key);
  if (auto data = holder ? holder->GetSkeletonData() : nullptr) {
    for (const auto& animation : data->Animations())
      set.SwappableAnimations().push_back({animation->Name(), animation->Name()});
  }
  set.InitializeRuntime();
  // push_back can move the sets in memory, so pointers from GetAnimationSet or CurrentAnimationSet
  // must not be held across it; currentSet_ is an index and stays right.
  animationSets_.push_back(std::move(set));
}

AnimationSet* SkeletalAnimationEngine::GetAnimationSet(const std::string& key) {
  for (AnimationSet& set : animationSets_) {
    if (set.Keyword() == key) return &set;
  }
  return nullptr;
}

const AnimationSet* SkeletalAnimationEngine::CurrentAnimationSet() const {
  if (currentSet_ < 0 || currentSet_ >= static_cast<int>(animationSets_.size())) return nullptr;
  return &animationSets_[static_cast<std::size_t>(currentSet_)];
}

// An unknown keyword leaves the current set as it was, without a message. With repeated keywords
// the first match wins, as in GetAnimationSet.
void SkeletalAnimationEngine::ChangeAnimationSet(const std::string& key) {
  for (std::size_t i = 0; i < animationSets_.size(); ++i) {
    if (animationSets_[i].Keyword() == key) {
      currentSet_ = static_cast<int>(i);
      return;
    }
  }
}

void SkeletalAnimationEngine::ChangeToDefaultAnimationSet() {
  if (!animationSets_.empty()) currentSet_ = 0;
}

std::string SkeletalAnimationEngine::GetSwapAnimation(const std::string& name) const {
  if (name.empty()) return {};
  const AnimationSet* set = CurrentAnimationSet();
  // A name the set lacks comes back unchanged. With a row mapping idle to idle_b, "idle" gives
  // "idle_b", and a name without a row, such as "jump", gives "jump".
  return set && set->HasAnimation(name) ? set->GetSwapAnimation(name) : name;
}

bool SkeletalAnimationEngine::HasAnimation(const std::string& name) const {
  const AnimationSet* set = CurrentAnimationSet();
  return set && set->HasAnimation(name);
}

bool SkeletalAnimationEngine::IsPlaying(const std::string& name) const {
  return SkeletonAnimationExtension::IsPlaying(SkeletonAnimation(), GetSwapAnimation(name));
}

void SkeletalAnimationEngine::ChangeAnimation(const std::string& animName, bool loop, bool restart) {
  if (lock_) return;
  ForceChangeAnimation(animName, loop, restart);
}

void SkeletalAnimationEngine::ForceChangeAnimation(const std::string& animName, bool loop, bool restart) {
  // The check runs before SkeletonAnimation() could initialize the engine, so with no current set
  // the request is dropped here and does not trigger Initialize.
  if (!HasAnimation(animName)) return;
  (void)SkeletonAnimationExtension::ChangeAnimation(SkeletonAnimation(), GetSwapAnimation(animName), loop, restart);
}

bool SkeletalAnimationEngine::EnsureSetAnimation(const std::string& animName, bool loop, bool restart) {
  // True while locked, so a caller that repeats this until it gets true moves on instead of
  // waiting for an animation the lock keeps out.
  if (lock_) return true;
  return ForceEnsureSetAnimation(animName, loop, restart);
}

bool SkeletalAnimationEngine::ForceEnsureSetAnimation(const std::string& animName, bool loop, bool restart) {
  if (!HasAnimation(animName)) return true;
  return SkeletonAnimationExtension::EnsureSetAnimation(SkeletonAnimation(), GetSwapAnimation(animName), loop, restart);
}

bool SkeletalAnimationEngine::IsCurrentAnimationComplete() const {
  return SkeletonAnimationExtension::IsCurrentAnimationComplete(SkeletonAnimation());
}

std::string SkeletalAnimationEngine::CurrentAnimationName() const {
  return SkeletonAnimationExtension::CurrentAnimationName(SkeletonAnimation());
}

float SkeletalAnimationEngine::TimeScale() const {
  const auto* component = SkeletonAnimation();
  return component ? component->TimeScale() : 1.0f;
}

void SkeletalAnimationEngine::SetTimeScale(float scale) {
  if (auto* component = SkeletonAnimation()) component->SetTimeScale(scale);
}

bool SkeletalAnimationEngine::ClearStateOnDisable() const {
  const auto* component = SkeletonAnimation();
  return component && component->ClearStateOnDisable();
}

void SkeletalAnimationEngine::SetClearStateOnDisable(bool value) {
  if (auto* component = SkeletonAnimation()) component->SetClearStateOnDisable(value);
}

float SkeletalAnimationEngine::ObjectRelativeScale() const {
  const auto* component = SkeletonAnimation();
  const auto& asset = component ? component->GetSkeletonDataAsset() : nullptr;
  // The asset's scale relative to 0.01: a scale of 0.02 gives 2, and a missing component or asset
  // falls back to 0.01 and gives 1.
  return (asset ? asset->Scale() : 0.01f) / 0.01f;
}

float SkeletalAnimationEngine::FrameToSeconds(int frameNumber) const {
  // With a time scale of 1, frame 30 gives 30 / 60 * 1 = 0.5 seconds. Without a component
  // TimeScale() is 1, so the result is plain frame / 60.
  return static_cast<float>(frameNumber) / FramePerSecond * TimeScale();
}

void SkeletalAnimationEngine::InterruptAnimation() {
  if (auto* component = SkeletonAnimation()) component->ClearState();
}

void SkeletalAnimationEngine::ResetPose() {
  auto* component = SkeletonAnimation();
  if (auto* skeleton = component ? component->GetSkeleton() : nullptr) skeleton->SetToSetupPose();
}

void SkeletalAnimationEngine::SetFlipX(bool flip) {
  auto* component = SkeletonAnimation();
  if (auto* skeleton = component ? component->GetSkeleton() : nullptr) skeleton->SetScaleX(flip ? -1.0f : 1.0f);
}

void SkeletalAnimationEngine::SetFlipY(bool flip) {
  auto* component = SkeletonAnimation();
  if (auto* skeleton = component ? component->GetSkeleton() : nullptr) skeleton->SetScaleY(flip ? -1.0f : 1.0f);
}

float SkeletalAnimationEngine::GetAnimationDuration(const std::string& name) const {
  const engine::skeleton::Animation* animation = FindAnimation(name);
  return animation ? animation->Duration() : 0.0f;
}

const engine::skeleton::Animation* SkeletalAnimationEngine::FindAnimation(const std::string& name) const {
  const auto* component = SkeletonAnimation();
  auto data = component ? component->GetSkeletonData() : nullptr;
  return data ? data->FindAnimation(name) : nullptr;
}

void SkeletalAnimationEngine::SetSkin(const engine::skeleton::Skin* skin) {
  auto* component = SkeletonAnimation();
  if (auto* skeleton = component ? component->GetSkeleton() : nullptr) skeleton->SetSkin(skin);
}

void SkeletalAnimationEngine::ApplySkin() {
  auto* component = SkeletonAnimation();
  auto* skeleton = component ? component->GetSkeleton() : nullptr;
  if (!skeleton) return;
  // Slots return to the setup pose first and the animation is applied over them; in the other
  // order the reset would undo what the animation had just set on the slots.
  skeleton->SetSlotsToSetupPose();
  component->ApplyAnimation();
}

bool SkeletalAnimationEngine::TryFindSkin(const std::string& name, const engine::skeleton::Skin*& skin) const {
  const auto* component = SkeletonAnimation();
  auto data = component ? component->GetSkeletonData() : nullptr;
  // skin is overwritten on failure too, with null, so a caller cannot keep an earlier value in it
  // as a default.
  skin = data ? data->FindSkin(name) : nullptr;
  return skin != nullptr;
}

int SkeletalAnimationEngine::FindSlotIndex(const std::string& name) const {
  const auto* component = SkeletonAnimation();
  const auto* skeleton = component ? component->GetSkeleton() : nullptr;
  return skeleton ? skeleton->FindSlotIndex(name) : -1;
}

const engine::skeleton::EventData* SkeletalAnimationEngine::FindEvent(const std::string& name) const {
  const auto* component = SkeletonAnimation();
  auto data = component ? component->GetSkeletonData() : nullptr;
  return data ? data->FindEvent(name) : nullptr;
}

engine::skeleton::Bone* SkeletalAnimationEngine::FindBone(const std::string& name) const {
  const auto* component = SkeletonAnimation();
  auto* skeleton = component ? component->GetSkeleton() : nullptr;
  return skeleton ? skeleton->FindBone(name) : nullptr;
}

engine::Subscription SkeletalAnimationEngine::SubscribeEvent(TrackEventHandler handler) {
  auto* component = SkeletonAnimation();
  auto* state = component ? component->GetAnimationState() : nullptr;
  if (!state) return {};
  return state->OnEvent.Subscribe(std::move(handler));
}

engine::Subscription SkeletalAnimationEngine::UpdateLocal(BoneUpdateHandler handler) {
  auto* component = SkeletonAnimation();
  if (!component) return {};
  return component->UpdateLocal.Subscribe(std::move(handler));
}

std::vector<std::string> SkeletalAnimationEngine::GetAnimationNamesContainString(const std::string& text) const {
  return SkeletonAnimationExtension::GetAnimationNamesContainString(SkeletonAnimation(), text);
}

void SkeletalAnimationEngine::ReadFields(SkeletalAnimationEngine& engine, engine::ComponentFields& f) {
  const nlohmann::json* raw = f.Raw("animationSets");
  // An absent or wrongly typed field returns before SetAnimationSets, keeping the sets the engine
  // has. An empty list does replace them, and Initialize then makes the default set.
  if (!raw) return;
  if (!raw->is_array()) {
    f.Warn("field 'animationSets' should be a list of {\"keyword\", \"swapAnimations\"}");
    return;
  }
  std::vector<AnimationSet> sets;
  for (const auto& item : *raw) {
    // is_object comes first because value() throws on other JSON types; the null default makes a
    // missing keyword fail is_string just like one of the wrong type.
    if (!item.is_object() || !item.value("keyword", nlohmann::json()).is_string()) {
      f.Warn("an animation set without a text \"keyword\" is skipped");
      continue;
    }
    AnimationSet set(item["keyword"].get<std::string>());
    const auto rows = item.value("swapAnimations", nlohmann::json::array());
    if (!rows.is_array()) f.Warn("\"swapAnimations\" of set \"" + set.Keyword() + "\" should be a list");
    // When the rows are not a list, an empty array stands in, so the set is still kept under its
    // keyword with no rows.
    for (const auto& row : rows.is_array() ? rows : nlohmann::json::array()) {
      if (row.is_object() && row.value("original", nlohmann::json()).is_string() &&
          row.value("newAnimation", nlohmann::json()).is_string()) {
        set.SwappableAnimations().push_back(
            {row["original"].get<std::string>(), row["newAnimation"].get<std::string>()});
      } else {
        f.Warn("a row of set \"" + set.Keyword() + "\" without text \"original\" and \"newAnimation\" is skipped");
      }
    }
    sets.push_back(std::move(set));
  }
  engine.SetAnimationSets(std::move(sets));
}

} // namespace actors
