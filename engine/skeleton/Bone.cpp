/*
 * Turns a bone's local pose into a matrix and origin in skeleton space, and maps points through
 * them. Setters and SetToSetupPose change only the local pose, so world values stay stale until
 * UpdateWorldTransform runs, parents before children.
 */
#include "engine/skeleton/Bone.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {

Bone::Bone(const BoneData& data, Skeleton& skeleton, Bone* parent) : data_(data), skeleton_(skeleton), parent_(parent) {
  // The parent keeps this raw address, so the bone must stay in place while the parent uses its
  // child list.
  if (parent_) parent_->children_.push_back(this);
  SetToSetupPose();
}

float Bone::WorldRotationX() const { return std::atan2(c_, a_) * math::Rad2Deg; }

// The length of a matrix column, so a mirrored bone still reads as positive.
float Bone::WorldScaleX() const { return std::sqrt(a_ * a_ + c_ * c_); }

float Bone::WorldScaleY() const { return std::sqrt(b_ * b_ + d_ * d_); }

Vec2 Bone::LocalToWorld(Vec2 local) const {
  return {a_ * local.x + b_ * local.y + worldX_, c_ * local.x + d_ * local.y + worldY_};
}

Vec2 Bone::WorldToLocal(Vec2 world) const {
  const float det = a_ * d_ - b_ * c_;
  // A bone scaled to nothing has no inverse: everything sits at its origin.
  if (std::fabs(det) < 1e-12f) return {};
  const float x = world.x - worldX_, y = world.y - worldY_;
  return {(d_ * x - b_ * y) / det, (a_ * y - c_ * x) / det};
}

Vec3 Bone::GetWorldPosition(const Transform& skeletonTransform) const {
  return skeletonTransform.TransformPoint({worldX_, worldY_, 0});
}

void Bone::SetToSetupPose() {
  x_ = data_.x;
  y_ = data_.y;
  rotation_ = data_.rotation;
  scaleX_ = data_.scaleX;
  scaleY_ = data_.scaleY;
}

void Bone::UpdateWorldTransform() {
  const float r = rotation_ * math::Deg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  const float la = cs * scaleX_, lb = -sn * scaleY_, lc = sn * scaleX_, ld = cs * scaleY_;
  if (!parent_) {
    // Skeleton scale multiplies whole rows, so it acts after the bone's rotation, along the
    // skeleton's axes: at 90 degrees, ScaleX stretches the bone's y axis.
    const float sx = skeleton_.ScaleX(), sy = skeleton_.ScaleY();
    a_ = la * sx;
    b_ = lb * sx;
    c_ = lc * sy;
    d_ = ld * sy;
    worldX_ = x_ * sx + skeleton_.X();
    worldY_ = y_ * sy + skeleton_.Y();
    return;
  }
  const Bone& p = *parent_;
  // The bone's own rotation and scale don't move its origin. Under a parent at (5, 0) turned 90
  // degrees, x 3 lands at (5, 3).
  worldX_ = p.a_ * x_ + p.b_ * y_ + p.worldX_;
  worldY_ = p.c_ * x_ + p.d_ * y_ + p.worldY_;
  a_ = p.a_ * la + p.b_ * lc;
  b_ = p.a_ * lb + p.b_ * ld;
  c_ = p.c_ * la + p.d_ * lc;
  d_ = p.c_ * lb + p.d_ * ld;
}

} // namespace engine::skeleton
