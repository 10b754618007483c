#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {
class Transform;
}

namespace engine::skeleton {

class Skeleton;

// One bone of a posed skeleton. Its local pose (X, Y, Rotation, ScaleX, ScaleY, relative
// to the parent) is what animations change; UpdateWorldTransform turns it into the
// bone's world transform in skeleton space: the 2x2 matrix [A B; C D] and the origin
// (WorldX, WorldY). Skeleton space is the space of the object that shows the skeleton.
class Bone {
public:
  Bone(const BoneData& data, Skeleton& skeleton, Bone* parent);
  Bone(const Bone&) = delete;
  Bone& operator=(const Bone&) = delete;

  const BoneData& Data() const { return data_; }
  const std::string& Name() const { return data_.name; }
  Skeleton& GetSkeleton() const { return skeleton_; }
  Bone* Parent() const { return parent_; }
  const std::vector<Bone*>& Children() const { return children_; }

  float X() const { return x_; }
  void SetX(float x) { x_ = x; }
  float Y() const { return y_; }
  void SetY(float y) { y_ = y; }
  float Rotation() const { return rotation_; }
  void SetRotation(float degrees) { rotation_ = degrees; }
  float ScaleX() const { return scaleX_; }
  void SetScaleX(float scale) { scaleX_ = scale; }
  float ScaleY() const { return scaleY_; }
  void SetScaleY(float scale) { scaleY_ = scale; }

  float A() const { return a_; }
  float B() const { return b_; }
  float C() const { return c_; }
  float D() const { return d_; }
  float WorldX() const { return worldX_; }
  float WorldY() const { return worldY_; }
  Vec2 WorldPosition() const { return {worldX_, worldY_}; }
  // Angle of the bone's x axis in skeleton space, degrees counter-clockwise.
  float WorldRotationX() const;
  float WorldScaleX() const;
  float WorldScaleY() const;

  // Between the bone's space and skeleton space.
  Vec2 LocalToWorld(Vec2 local) const;
  Vec2 WorldToLocal(Vec2 world) const;
  // The bone's origin in world space, through the transform of the object showing the
  // skeleton.
  Vec3 GetWorldPosition(const Transform& skeletonTransform) const;

  void SetToSetupPose();
  // From the local pose and the parent's world transform (the parent must be up to date).
  void UpdateWorldTransform();

private:
  friend class Skeleton;

  const BoneData& data_;
  Skeleton& skeleton_;
  Bone* parent_;
  std::vector<Bone*> children_;
  float x_ = 0, y_ = 0, rotation_ = 0, scaleX_ = 1, scaleY_ = 1;
  float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

} // namespace engine::skeleton
