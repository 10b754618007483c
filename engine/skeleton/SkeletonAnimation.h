#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/skeleton/SkeletonInstance.h"

namespace engine::skeleton {

class SkeletonRenderer;

// A skeleton in the world: the skeleton made from its asset and the animation state that
// poses it, run at the Update step of every frame by the scaled frame time times
// TimeScale (listeners of the state are called there). Adding it adds a SkeletonRenderer
// to its object when there is none, which draws the skeleton. With an asset set before
// its object wakes it initializes itself then; otherwise call Initialize.
class SkeletonAnimation : public Component {
public:
  SkeletonAnimation();

  const std::shared_ptr<SkeletonDataAsset>& GetSkeletonDataAsset() const { return asset_; }
  // Takes effect at the next Initialize.
  void SetSkeletonDataAsset(std::shared_ptr<SkeletonDataAsset> asset) { asset_ = std::move(asset); }
  // Skin and animation (on track 0) to start with; empty for none.
  const std::string& InitialSkinName() const { return initialSkin_; }
  void SetInitialSkinName(std::string name) { initialSkin_ = std::move(name); }
  const std::string& AnimationName() const { return animationName_; }
  void SetAnimationName(std::string name) { animationName_ = std::move(name); }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  // Builds the skeleton and the state from the asset. An instance already built stays
  // unless `overwrite`, which starts it over (new skeleton, empty tracks, the initial
  // skin and animation).
  void Initialize(bool overwrite = false);
  // A skeleton was built and can be posed.
  bool Valid() const { return instance_.Valid(); }
  // Null until initialized.
  Skeleton* GetSkeleton() const { return instance_.GetSkeleton(); }
  AnimationState* GetAnimationState() const { return instance_.GetAnimationState(); }
  std::shared_ptr<const SkeletonData> GetSkeletonData() const { return instance_.Data(); }
  SkeletonRenderer* Renderer() const;

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }
  // When set, disabling the component clears its tracks and puts the skeleton in its
  // setup pose.
  bool ClearStateOnDisable() const { return clearStateOnDisable_; }
  void SetClearStateOnDisable(bool value) { clearStateOnDisable_ = value; }

  // Poses the skeleton from the state now (a skin changed this frame shows at once).
  void ApplyAnimation() { instance_.Apply(); }
  // Clears every track and puts the skeleton in its setup pose.
  void ClearState();
  // Runs one frame of `delta` seconds (its own time scale applied), as Update does.
  void Advance(float delta);

  // After the state posed the bones, before world transforms: callers may move bones.
  Event<SkeletonAnimation&> UpdateLocal;
  // After world transforms are up to date.
  Event<SkeletonAnimation&> UpdateComplete;

protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

private:
  std::shared_ptr<SkeletonDataAsset> asset_;
  std::string initialSkin_;
  std::string animationName_;
  bool loop_ = false;
  float timeScale_ = 1;
  bool clearStateOnDisable_ = false;
  SkeletonInstance instance_;
};

} // namespace engine::skeleton
