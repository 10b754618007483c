/*
 * Keeps a skeleton and its animation state as a pair, made together by Build and dropped together
 * by Reset. A frame advances the state, writes its pose into the skeleton and then computes world
 * transforms, in that order because each step uses the result of the one before.
 */
#include "engine/skeleton/SkeletonInstance.h"

#include "engine/core/Log.h"

namespace engine::skeleton {

bool SkeletonInstance::Build(const std::shared_ptr<SkeletonDataAsset>& asset, std::string_view skin,
                             std::string_view animation, bool loop) {
  auto data = asset ? asset->GetSkeletonData() : nullptr;
  Reset();
  if (!data) {
    if (!asset) Log::Warning("A skeleton component has no skeleton data");
    return false;
  }
  skeleton_ = std::make_unique<Skeleton>(data);
  state_ = std::make_unique<AnimationState>(data);
  if (!skin.empty() && skeleton_->SetSkin(skin)) {
    skeleton_->SetSlotsToSetupPose();
  }
  if (!animation.empty()) state_->SetAnimation(0, animation, loop);
  Apply();
  return true;
}

void SkeletonInstance::Reset() {
  // A repeated Reset finds no state, and moving null over retired_ would destroy one whose
  // listener may still be running.
  if (state_) retired_ = std::move(state_);
  skeleton_.reset();
}

std::shared_ptr<const SkeletonData> SkeletonInstance::Data() const {
  return skeleton_ ? skeleton_->DataPtr() : nullptr;
}

void SkeletonInstance::Update(float delta, const std::function<void()>& beforeWorld) {
  retired_.reset();
  if (!Valid()) return;
  state_->Update(delta);
  // A listener may have rebuilt or cleared the instance.
  if (!Valid()) return;
  state_->Apply(*skeleton_);
  if (beforeWorld) beforeWorld();
  // The callback may have reset or rebuilt the instance, so the skeleton is tested again.
  if (skeleton_) skeleton_->UpdateWorldTransform();
}

void SkeletonInstance::Apply() {
  if (!Valid()) return;
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

void SkeletonInstance::SetToSetupPose() {
  if (!skeleton_) return;
  skeleton_->SetToSetupPose();
  skeleton_->UpdateWorldTransform();
}

} // namespace engine::skeleton
