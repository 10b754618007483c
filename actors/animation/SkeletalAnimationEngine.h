#pragma once

#include <string>
#include <vector>

#include "actors/animation/AnimationSet.h"
#include "actors/core/ActorEngines.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {
class ComponentFields;
}

namespace actors {

// The animation engine of an actor drawn by a skeletal-animation component: it plays
// animations by name on track 0, every name going through the current animation set
// (which names the actor has, and what plays for each). Without authored sets it makes
// one, "default", that maps every animation of the skeleton to itself. While Lock is set,
// ChangeAnimation and EnsureSetAnimation do nothing (the Force forms still act).
class SkeletalAnimationEngine : public engine::Component, public IAnimationEngine {
public:
  static constexpr float FramePerSecond = 60.0f;
  // World units per pixel of the authored pictures, for the engine's users.
  static constexpr float DistanceScale = 0.013333334f;

  // Authored sets; the first is the default set. Take effect at the next Initialize.
  void SetAnimationSets(std::vector<AnimationSet> sets) { animationSets_ = std::move(sets); }
  // The first set with that keyword (exact), or null.
  AnimationSet* GetAnimationSet(const std::string& key);
  // A set of every animation of the skeleton mapped to itself; a keyword already used is
  // warned about ("Duplicate set " + key) and nothing is added.
  virtual void AddNewAnimationSet(const std::string& key);
  // Null before Initialize.
  const AnimationSet* CurrentAnimationSet() const;

  float ObjectRelativeScale() const override;
  bool Lock() const override { return lock_; }
  void SetLock(bool lock) override { lock_ = lock; }
  bool IsCurrentAnimationComplete() const override;
  std::string CurrentAnimationName() const override;
  float TimeScale() const override;
  void SetTimeScale(float scale) override;
  bool ClearStateOnDisable() const override;
  void SetClearStateOnDisable(bool value) override;
  // Finds the skeletal-animation component (on this object or below, inactive ones
  // included), makes the default set when there is none, rebuilds every set's lookup and
  // makes the first set current. Runs again whenever the component is needed and missing.
  void Initialize() override;
  void InitializeDefaultSet() override;
  void Tick() override {}
  engine::Subscription SubscribeEvent(TrackEventHandler handler) override;
  void UnsubcribeEvent(engine::Subscription& subscription) override { subscription.Reset(); }
  void InterruptAnimation() override;
  void ChangeAnimationSet(const std::string& key) override;
  void ChangeToDefaultAnimationSet() override;
  void ResetPose() override;
  void SetFlipX(bool flip) override;
  void SetFlipY(bool flip) override;
  void SetActiveRagdoll(bool) override {}
  // Of the animation of exactly that name (no set), 0 when there is none.
  float GetAnimationDuration(const std::string& name) const override;
  // frame / 60 * TimeScale.
  float FrameToSeconds(int frameNumber) const override;
  void SetSkin(const engine::skeleton::Skin* skin) override;
  void ApplySkin() override;
  [[nodiscard]] bool TryFindSkin(const std::string& name, const engine::skeleton::Skin*& skin) const override;
  const engine::skeleton::Animation* FindAnimation(const std::string& name) const override;
  // -1 for a name the skeleton lacks.
  int FindSlotIndex(const std::string& name) const override;
  const engine::skeleton::EventData* FindEvent(const std::string& name) const override;
  engine::skeleton::Bone* FindBone(const std::string& name) const override;
  engine::Subscription UpdateLocal(BoneUpdateHandler handler) override;
  std::vector<std::string> GetAnimationNamesContainString(const std::string& text) const override;
  bool HasAnimation(const std::string& name) const override;
  bool IsPlaying(const std::string& name) const override;
  void ChangeAnimation(const std::string& animName, bool loop, bool restart) override;
  // A name the current set lacks is ignored without a word.
  void ForceChangeAnimation(const std::string& animName, bool loop, bool restart) override;
  bool EnsureSetAnimation(const std::string& animName, bool loop, bool restart) override;
  // True for a name the current set lacks.
  bool ForceEnsureSetAnimation(const std::string& animName, bool loop, bool restart) override;

  // "animationSets": [{"keyword": "default", "swapAnimations": [{"original": "idle",
  // "newAnimation": "idle_b"}, ...]}, ...]
  static void ReadFields(SkeletalAnimationEngine& engine, engine::ComponentFields& fields);

protected:
  // The component, initializing the engine first when it is missing.
  engine::skeleton::SkeletonAnimation* SkeletonAnimation();
  const engine::skeleton::SkeletonAnimation* SkeletonAnimation() const;
  std::vector<AnimationSet>& AnimationSets() { return animationSets_; }
  // What plays for `name` through the current set; empty for an empty name.
  std::string GetSwapAnimation(const std::string& name) const;
  AnimationSet& GetDefaultAnimationSet() { return animationSets_.front(); }

private:
  std::vector<AnimationSet> animationSets_;
  int currentSet_ = -1;
  engine::Ref<engine::skeleton::SkeletonAnimation> skeletonAnimation_;
  bool lock_ = false;
};

} // namespace actors
