#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine::skeleton {

class Bone;

// Keeps its object on a bone of a skeleton in the world: after the frame's updates
// (LateUpdate) it takes the bone's position, and as asked its rotation and scale,
// mapped through the transform of the skeleton's object. The skeleton is the one given,
// else the nearest SkeletonAnimation at or above its object. A missing bone leaves the
// object where it is.
class BoneFollower : public Component {
public:
  BoneFollower() = default;

  SkeletonAnimation* GetSkeletonAnimation() const;
  void SetSkeletonAnimation(SkeletonAnimation* skeleton) { skeleton_ = skeleton; }
  const std::string& BoneName() const { return boneName_; }
  void SetBoneName(std::string name) { boneName_ = std::move(name); }

  bool FollowPosition() const { return followPosition_; }
  void SetFollowPosition(bool value) { followPosition_ = value; }
  bool FollowRotation() const { return followRotation_; }
  void SetFollowRotation(bool value) { followRotation_ = value; }
  bool FollowScale() const { return followScale_; }
  void SetFollowScale(bool value) { followScale_ = value; }

  // The followed bone as the skeleton stands now; null when there is none.
  Bone* GetBone() const;
  // Moves the object onto the bone now.
  void Follow();

protected:
  void LateUpdate() override;

private:
  friend class BoneFollowerUtility;

  Ref<SkeletonAnimation> skeleton_;
  std::string boneName_;
  bool followPosition_ = true;
  bool followRotation_ = true;
  bool followScale_ = false;
  // The utility that moves its followers itself, parents first.
  Ref<Component> driver_;
};

// Spawns and drives one follower object per bone of the skeleton on its object (or
// above it): the followers are nested as the bones are, named after them, and follow
// position, rotation and scale; the utility moves them in bone order after the frame's
// updates, so a child never lags behind its parent.
class BoneFollowerUtility : public Component {
public:
  BoneFollowerUtility() = default;

  SkeletonAnimation* GetSkeletonAnimation() const;
  // Makes the followers that are missing (the root bone's under this object) and places
  // them at once. False, logged, without a built skeleton.
  bool SpawnBoneHierarchy();
  // The live followers in bone order.
  std::vector<BoneFollower*> Followers() const;
  // The first live follower of that bone, or null.
  BoneFollower* FindFollower(std::string_view boneName) const;
  // Moves every follower onto its bone now.
  void FollowAll();

protected:
  void LateUpdate() override;

private:
  std::vector<Ref<BoneFollower>> followers_;
};

} // namespace engine::skeleton
