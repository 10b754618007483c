#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDataAsset.h"

namespace engine::skeleton {

// The skeleton and the animation state a component makes from its asset, and the steps
// it runs each frame. The world and the UI components share it.
class SkeletonInstance {
public:
  // A fresh skeleton and state from the asset's data, wearing `skin` (when not empty)
  // and playing `animation` on track 0 (when not empty), posed at its start. False, with
  // the reason logged, when the asset has no data. An unknown skin or animation is logged
  // and left out.
  bool Build(const std::shared_ptr<SkeletonDataAsset>& asset, std::string_view skin, std::string_view animation,
             bool loop);
  void Reset();
  bool Valid() const { return skeleton_ && state_; }

  Skeleton* GetSkeleton() const { return skeleton_.get(); }
  AnimationState* GetAnimationState() const { return state_.get(); }
  std::shared_ptr<const SkeletonData> Data() const;

  // One frame: runs the state's clocks by `delta` (its listeners are called), poses the
  // skeleton, calls `beforeWorld` with the local pose set, then updates world transforms.
  void Update(float delta, const std::function<void()>& beforeWorld = {});
  // Poses the skeleton from the state as it stands, world transforms included.
  void Apply();
  // The setup pose, world transforms included.
  void SetToSetupPose();

private:
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  // A state replaced while one of its own listeners ran lives until the next frame.
  std::unique_ptr<AnimationState> retired_;
};

} // namespace engine::skeleton
