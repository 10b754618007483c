#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "level/runtime/actors/ActorParts.h"
#include "level/runtime/world/WorldPoint.h"

namespace engine {
class Camera;
class Transform;
namespace skeleton {
class Skeleton;
}
} // namespace engine

namespace level {

// The renderer interaction a mask mode stands for: Inside and Outside as named, anything
// else none.
engine::SpriteMaskInteraction MaskInteractionOf(MaskMode mode);
// What AllowMask gives a renderer: visible inside masks, or no interaction.
engine::SpriteMaskInteraction AllowedMaskInteraction(bool allow);

// The colour with only its alpha replaced.
inline engine::Color WithAlpha(engine::Color color, float alpha) {
  color.a = alpha;
  return color;
}

// A renderer's flat world rectangle as a box at depth `z`.
Bounds BoundsOfRect(const engine::RectF& rect, float z);

// Puts the skeleton in the named skin and its slots back in their setup pose. Nothing
// without a skeleton.
void WearSkin(engine::skeleton::Skeleton* skeleton, const std::string& skinName);

// The bones whose names begin with `prefix` (all of them for an empty prefix), in bone
// order: named by the bone, at the bone's local x and y (z 0) and at its world position
// through `through`, the transform the skeleton is shown by. Empty without a skeleton.
std::vector<WorldPoint> BonePoints(const engine::skeleton::Skeleton* skeleton, const engine::Transform* through,
                                   std::string_view prefix);
// The bone of exactly that name; false when there is none.
bool FindBonePoint(const engine::skeleton::Skeleton* skeleton, const engine::Transform* through, std::string_view name,
                   WorldPoint& out);

// The six planes of what a camera shows, facing inwards. Our cameras are orthographic and
// clip nothing by depth, so the near plane is the camera's own plane and the far plane
// lies FarDistance in front of it.
class ViewFrustum {
public:
  static constexpr float FarDistance = 1000.0f;

  explicit ViewFrustum(const engine::Camera& camera);

  // On the inner side of every plane (a point on a plane counts as inside).
  bool Contains(engine::Vec3 point) const;
  // Inside or crossing: no plane has the whole box on its outer side.
  bool Touches(const Bounds& box) const;

private:
  struct Plane {
    engine::Vec3 normal;
    float distance = 0;
    float SignedDistance(engine::Vec3 p) const { return engine::Vec3::Dot(normal, p) + distance; }
  };
  std::array<Plane, 6> planes_;
};

} // namespace level
