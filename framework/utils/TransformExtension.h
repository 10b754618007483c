#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {
class Transform;
namespace ui {
class RectTransform;
}
} // namespace engine

namespace framework {

// Placement helpers for scene objects, and 2D facing (rotations about z, in degrees).
class TransformExtension {
public:
  static constexpr engine::Vec3 CenterViewportPoint{0.5f, 0.5f, 0.0f};

  // The child found by name or slash path ("Body/Head"); when none and `create` is set, a new
  // empty object of that name (slashes and all) under `transform` at local position zero.
  static engine::Transform* GetChildByName(engine::Transform& transform, std::string_view name, bool create = false);

  // Despawns every child to the registered pool service (destroys them when there is none),
  // last child first. The children are taken before the first despawn reparents one.
  static void DestroyChildren(engine::Transform& transform);

  // Destroys every object of the subtree, `transform` itself and inactive objects included,
  // whose name equals `name` (exact) or contains it; the last found goes first.
  static void DestroyChildren(engine::Transform& transform, std::string_view name, bool exact);

  // Parents the transform keeping its world placement, then resets its local scale to one and
  // its local position to zero.
  static void SetParentUI(engine::Transform& transform, engine::Transform* parent);
  static void SetParentUI(engine::Transform& transform, engine::ui::RectTransform& parent);
  // The object's rectangle transform, or null when it has none.
  static engine::ui::RectTransform* rectTransform(const engine::Transform& transform);

  // The world bounds of the first active sprite renderer of the subtree grown to enclose every
  // other active one; nothing when the subtree has none.
  static std::optional<engine::RectF> CombineBounds(const engine::Transform& transform);

  // World rotation about z by atan2(y, x).
  static void LookAt2D(engine::Transform& transform, engine::Vec2 direction);
  // Local rotation about z turning the x axis toward the target: the unsigned angle from
  // world x to (target - position), negative unless the target is above.
  static void LookAtAxisX2D(engine::Transform& transform, engine::Vec3 target);
  static void LookAtAxisX2D(engine::Transform& transform, const engine::Transform& target);
  // The same for the y axis, negative unless the target lies to the left.
  static void LookAtAxisY2D(engine::Transform& transform, engine::Vec3 target);
  static void LookAtAxisY2D(engine::Transform& transform, const engine::Transform& target);

  // The unsigned angle between two directions in degrees (0 when either is zero).
  static float UnsignedAngle(engine::Vec3 from, engine::Vec3 to);
};

} // namespace framework
