/*
 * Holds what the graphics share: mask translation, boxes made from flat rectangles, skin changes,
 * bone lookup and view tests. The view test turns a camera into six inward planes, then compares
 * signed distances with zero, for a single point or for the corner of a box that lies farthest
 * inward.
 */
#include "level/runtime/actors/graphics/GraphicSupport.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"

namespace level {

engine::SpriteMaskInteraction MaskInteractionOf(MaskMode mode) {
  switch (mode) {
  case MaskMode::Inside: return engine::SpriteMaskInteraction::VisibleInsideMask;
  case MaskMode::Outside: return engine::SpriteMaskInteraction::VisibleOutsideMask;
  default: return engine::SpriteMaskInteraction::None;
  }
}

engine::SpriteMaskInteraction AllowedMaskInteraction(bool allow) {
  return allow ? engine::SpriteMaskInteraction::VisibleInsideMask : engine::SpriteMaskInteraction::None;
}

// Moves from a corner to a centre: x 2 with width 6 gives centre 5. The depth size is 0.
Bounds BoundsOfRect(const engine::RectF& rect, float z) {
  return Bounds{{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, z}, {rect.width, rect.height, 0}};
}

void WearSkin(engine::skeleton::Skeleton* skeleton, const std::string& skinName) {
  if (skeleton == nullptr) return;
  // The skin goes first, so the slots return to their setup pose with the new skin already in
  // place.
  skeleton->SetSkin(skinName);
  skeleton->SetSlotsToSetupPose();
}

namespace {

WorldPoint PointOfBone(const engine::skeleton::Bone& bone, const engine::Transform* through) {
  // Without a transform, the bone's skeleton-space position stands in for the world position, at
  // depth 0.
  const engine::Vec3 world = through ? bone.GetWorldPosition(*through) : engine::Vec3{bone.WorldX(), bone.WorldY(), 0};
  return WorldPoint(bone.Name(), {bone.X(), bone.Y(), 0}, world);
}

} // namespace

std::vector<WorldPoint> BonePoints(const engine::skeleton::Skeleton* skeleton, const engine::Transform* through,
                                   std::string_view prefix) {
  std::vector<WorldPoint> points;
  if (skeleton == nullptr) return points;
  for (const engine::skeleton::Bone& bone : skeleton->Bones())
    if (std::string_view(bone.Name()).starts_with(prefix)) points.push_back(PointOfBone(bone, through));
  return points;
}

bool FindBonePoint(const engine::skeleton::Skeleton* skeleton, const engine::Transform* through, std::string_view name,
                   WorldPoint& out) {
  if (skeleton == nullptr) return false;
  const engine::skeleton::Bone* bone = skeleton->FindBone(name);
  // On failure `out` keeps whatever the caller had in it.
  if (bone == nullptr) return false;
  out = PointOfBone(*bone, through);
  return true;
}

// The planes are a snapshot: if the camera moves or zooms afterwards, a new frustum is needed.
ViewFrustum::ViewFrustum(const engine::Camera& camera) {
  const engine::Transform* t = camera.GetTransform();
  const engine::Vec3 position = t->Position();
  const engine::Vec3 right = t->Right();
  const engine::Vec3 up = t->Up();
  const engine::Vec3 forward = t->Forward();
  // The orthographic size is half the view's height. Size 5 with aspect 1.6 gives half width 8, so
  // an unrotated camera at x 10 shows x from 2 to 18.
  const float halfHeight = camera.OrthographicSize();
  const float halfWidth = halfHeight * camera.Aspect();
  // A plane through `at` facing `normal`.
  auto plane = [](engine::Vec3 normal, engine::Vec3 at) { return Plane{normal, -engine::Vec3::Dot(normal, at)}; };
  // For that camera the left plane has normal (1, 0, 0) and distance -2: a point at x 5 measures 3
  // and is inside, one at x 1 measures -1 and is outside.
  planes_ = {plane(right, position - right * halfWidth),
             plane(-right, position + right * halfWidth),
             plane(up, position - up * halfHeight),
             plane(-up, position + up * halfHeight),
             plane(forward, position),
             plane(-forward, position + forward * FarDistance)};
}

bool ViewFrustum::Contains(engine::Vec3 point) const {
  for (const Plane& p : planes_)
    if (p.SignedDistance(point) < 0) return false;
  return true;
}

bool ViewFrustum::Touches(const Bounds& box) const {
  const engine::Vec3 e = box.Extents();
  for (const Plane& p : planes_) {
    // The corner farthest along the plane's normal.
    const engine::Vec3 corner{box.center.x + (p.normal.x >= 0 ? e.x : -e.x),
                              box.center.y + (p.normal.y >= 0 ? e.y : -e.y),
                              box.center.z + (p.normal.z >= 0 ? e.z : -e.z)};
    // If even the most inward corner is outside, the whole box is. Against a left plane at x 2, a
    // box centred at x 0 with extent 3 is tested at x 3, measures 1 and passes, though its centre
    // is outside.
    if (p.SignedDistance(corner) < 0) return false;
  }
  return true;
}

} // namespace level
