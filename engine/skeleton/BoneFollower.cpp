/*
 * Makes game objects track the bones of a skeleton. A lone follower looks its bone up by name and
 * copies the chosen parts of its pose in LateUpdate. The utility spawns followers for a whole
 * skeleton, marks itself as their driver and moves them itself, in the order they were spawned.
 */
#include "engine/skeleton/BoneFollower.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine::skeleton {

SkeletonAnimation* BoneFollower::GetSkeletonAnimation() const {
  // An explicitly set skeleton wins over one found among the parents.
  if (SkeletonAnimation* given = skeleton_.Get()) return given;
  return Owner()->GetComponentInParent<SkeletonAnimation>(true);
}

Bone* BoneFollower::GetBone() const {
  SkeletonAnimation* animation = GetSkeletonAnimation();
  Skeleton* skeleton = animation ? animation->GetSkeleton() : nullptr;
  return skeleton ? skeleton->FindBone(boneName_) : nullptr;
}

void BoneFollower::Follow() {
  SkeletonAnimation* animation = GetSkeletonAnimation();
  Skeleton* skeleton = animation ? animation->GetSkeleton() : nullptr;
  Bone* bone = skeleton ? skeleton->FindBone(boneName_) : nullptr;
  // With no skeleton or no such bone, the transform keeps its last values.
  if (!bone) return;
  const Transform& from = *animation->GetTransform();
  Transform& self = *GetTransform();
  if (followPosition_) self.SetPosition(bone->GetWorldPosition(from));
  if (followRotation_) self.SetRotation(from.Rotation() * Quat::Euler(0, 0, bone->WorldRotationX()));
  // World scales are lengths without sign, so the determinant's sign supplies the mirroring. For A
  // -1, D 1 and B, C 0, the rotation reads 180 and y scale becomes -1, which together give the x
  // flip.
  if (followScale_) {
    // A mirrored bone turns half round and flips its y axis.
    const float mirrored = bone->A() * bone->D() - bone->B() * bone->C() < 0 ? -1.0f : 1.0f;
    const Vec3 outer = from.LossyScale();
    const Vec3 wanted{outer.x * bone->WorldScaleX(), outer.y * bone->WorldScaleY() * mirrored, 1};
    // Only local scale can be set, so the parent's scale is divided out: 2 wanted under a parent
    // at 4 gives 0.5. A parent scale near zero skips the division, and local z is kept.
    const Transform* parent = self.Parent();
    const Vec3 p = parent ? parent->LossyScale() : Vec3::One();
    auto ratio = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    self.SetLocalScale({ratio(wanted.x, p.x), ratio(wanted.y, p.y), self.LocalScale().z});
  }
}

void BoneFollower::LateUpdate() {
  // A driven follower is moved by its utility; following here too would repeat the work.
  if (driver_) return;
  Follow();
}

SkeletonAnimation* BoneFollowerUtility::GetSkeletonAnimation() const {
  return Owner()->GetComponentInParent<SkeletonAnimation>(true);
}

bool BoneFollowerUtility::SpawnBoneHierarchy() {
  SkeletonAnimation* animation = GetSkeletonAnimation();
  Skeleton* skeleton = animation ? animation->GetSkeleton() : nullptr;
  if (!skeleton) {
    Log::Error("Cannot spawn bone followers on " + Owner()->Name() + ": it has no skeleton");
    return false;
  }
  Scene* scene = Owner()->GetScene();
  // Maps bone index to follower so that children can find their parent's object. A parent must
  // come earlier in the bone list; otherwise the child hangs directly under this object.
  std::vector<BoneFollower*> byBone(skeleton->Bones().size(), nullptr);
  for (std::size_t i = 0; i < skeleton->Bones().size(); ++i) {
    const Bone& bone = skeleton->Bones()[i];
    // Calling again reuses live followers and creates only the absent ones.
    if (BoneFollower* existing = FindFollower(bone.Name())) {
      byBone[i] = existing;
      continue;
    }
    const int parentIndex = bone.Data().parent;
    Transform* parent = parentIndex >= 0 && byBone[static_cast<std::size_t>(parentIndex)]
                            ? byBone[static_cast<std::size_t>(parentIndex)]->GetTransform()
                            : GetTransform();
    GameObject* object = scene->CreateGameObject(bone.Name(), parent);
    BoneFollower* follower = object->AddComponent<BoneFollower>();
    // The slot stays null, so this bone's children attach to the utility's own object.
    if (!follower) continue;
    follower->SetSkeletonAnimation(animation);
    follower->SetBoneName(bone.Name());
    follower->SetFollowScale(true);
    follower->driver_ = this;
    followers_.push_back(follower);
    byBone[i] = follower;
  }
  // Places the new objects at once instead of leaving them unposed until the next LateUpdate.
  FollowAll();
  return true;
}

std::vector<BoneFollower*> BoneFollowerUtility::Followers() const {
  std::vector<BoneFollower*> out;
  for (const auto& follower : followers_) {
    // Followers that no longer exist resolve to null and are skipped, though their entries stay in
    // the list.
    if (BoneFollower* live = follower.Get()) out.push_back(live);
  }
  return out;
}

BoneFollower* BoneFollowerUtility::FindFollower(std::string_view boneName) const {
  for (const auto& follower : followers_) {
    BoneFollower* live = follower.Get();
    if (live && live->BoneName() == boneName) return live;
  }
  return nullptr;
}

void BoneFollowerUtility::FollowAll() {
  for (BoneFollower* follower : Followers())
    follower->Follow();
}

void BoneFollowerUtility::LateUpdate() { FollowAll(); }

} // namespace engine::skeleton
