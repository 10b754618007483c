/*
 * Finds, creates, removes and reparents scene objects, measures the sprites of a subtree, and
 * turns objects about z. Removal first gathers its targets into a list and then walks that list
 * backwards, so changes to the hierarchy do not disturb the search. The axis-facing helpers share
 * one unsigned angle and choose its sign by comparing world positions, then write the result as a
 * local rotation, whereas the direction-based helper sets the world rotation. No state is kept
 * between calls.
 */
#include "framework/utils/TransformExtension.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"

namespace framework {

engine::Transform* TransformExtension::GetChildByName(engine::Transform& transform, std::string_view name,
                                                      bool create) {
  if (engine::Transform* found = transform.Find(name)) return found;
  if (!create) return nullptr;
  engine::GameObject* owner = transform.Owner();
  // A new object is made in the scene of the owner, so without an owner or a scene the result is
  // null even when `create` is set. Callers must check for null in both modes.
  if (!owner || !owner->GetScene()) return nullptr;
  engine::GameObject* child = owner->GetScene()->CreateGameObject(std::string(name), &transform);
  engine::Transform* childTransform = child->GetTransform();
  childTransform->SetLocalPosition({0, 0, 0});
  return childTransform;
}

void TransformExtension::DestroyChildren(engine::Transform& transform) {
  std::vector<engine::Ref<engine::GameObject>> children;
  children.reserve(transform.ChildCount());
  for (std::size_t i = 0; i < transform.ChildCount(); ++i)
    children.emplace_back(transform.GetChild(i)->Owner());
  auto pool = ServiceLocator::GetService<IPoolService>();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    engine::GameObject* child = it->Get();
    // An entry may no longer resolve by the time its turn comes, and is then skipped.
    if (!child) continue;
    if (pool) {
      pool->Despawn(child);
    } else {
      engine::Destroy(child);
    }
  }
}

// The resets must follow SetParent, which adjusts the local values to keep the world placement and
// would overwrite them. Of that kept placement only the rotation remains afterwards.
void TransformExtension::SetParentUI(engine::Transform& transform, engine::Transform* parent) {
  transform.SetParent(parent, true);
  transform.SetLocalScale(engine::Vec3::One());
  transform.SetLocalPosition({0, 0, 0});
}

void TransformExtension::SetParentUI(engine::Transform& transform, engine::ui::RectTransform& parent) {
  SetParentUI(transform, parent.GetTransform());
}

engine::ui::RectTransform* TransformExtension::rectTransform(const engine::Transform& transform) {
  return transform.Owner() ? transform.Owner()->GetComponent<engine::ui::RectTransform>() : nullptr;
}

std::optional<engine::RectF> TransformExtension::CombineBounds(const engine::Transform& transform) {
  if (!transform.Owner()) return std::nullopt;
  std::optional<engine::RectF> bounds;
  for (const engine::SpriteRenderer* renderer :
       transform.Owner()->GetComponentsInChildren<engine::SpriteRenderer>(false)) {
    // An active object can still carry a disabled renderer, which must not widen the result.
    if (!renderer->IsActiveAndEnabled()) continue;
    const engine::RectF next = renderer->WorldBounds();
    // Starting from the first renderer, not from a zero rectangle, keeps the world origin out of
    // the result.
    if (!bounds) {
      bounds = next;
      continue;
    }
    // Edges are merged, then turned back into a size. For x, y, width, height of {0, 0, 2, 2} and
    // {1, -1, 3, 2} the edges are left 0, bottom -1, right 4 and top 2, giving {0, -1, 4, 3}.
    const float left = std::min(bounds->x, next.x);
    const float bottom = std::min(bounds->y, next.y);
    const float right = std::max(bounds->x + bounds->width, next.x + next.width);
    const float top = std::max(bounds->y + bounds->height, next.y + next.height);
    bounds = engine::RectF{left, bottom, right - left, top - bottom};
  }
  return bounds;
}

// Unlike the overload without a name, this one bypasses the pool. With `exact` false an empty name
// is found in every string, so it selects the whole subtree.
void TransformExtension::DestroyChildren(engine::Transform& transform, std::string_view name, bool exact) {
  engine::GameObject* owner = transform.Owner();
  if (!owner) return;
  std::vector<engine::GameObject*> matches;
  for (engine::Transform* node : owner->GetComponentsInChildren<engine::Transform>(true)) {
    const std::string& nodeName = node->Owner()->Name();
    if (exact ? nodeName == name : nodeName.find(name) != std::string::npos) matches.push_back(node->Owner());
  }
  for (auto it = matches.rbegin(); it != matches.rend(); ++it)
    engine::Destroy(*it);
}

float TransformExtension::UnsignedAngle(engine::Vec3 from, engine::Vec3 to) {
  const float denominator = std::sqrt(from.SqrLength() * to.SqrLength());
  // Guards the division: a zero or extremely short vector has no usable direction.
  if (denominator < 1e-15f) return 0;
  // Rounding can push the quotient of parallel vectors just past 1, where acos would return NaN.
  const float dot = engine::math::Clamp(engine::Vec3::Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * engine::math::Rad2Deg;
}

void TransformExtension::LookAt2D(engine::Transform& transform, engine::Vec2 direction) {
  // A direction of (0, 1) gives 90 degrees; (0, 0) gives 0, because atan2 accepts two zeros.
  const float degrees = static_cast<float>(std::atan2(direction.y, direction.x)) * 57.29578f;
  transform.SetRotation(engine::Quat::Euler(0, 0, degrees));
}

void TransformExtension::LookAtAxisX2D(engine::Transform& transform, engine::Vec3 target) {
  const engine::Vec3 position = transform.Position();
  float angle = UnsignedAngle({1, 0, 0}, target - position);
  // The angle alone cannot tell above from below. From the origin, targets (1, 1) and (1, -1) both
  // measure 45 degrees, and the second becomes -45.
  if (!(position.y < target.y)) angle = -angle;
  transform.SetLocalRotation(engine::Quat::Euler(0, 0, angle));
}

void TransformExtension::LookAtAxisX2D(engine::Transform& transform, const engine::Transform& target) {
  LookAtAxisX2D(transform, target.Position());
}

void TransformExtension::LookAtAxisY2D(engine::Transform& transform, engine::Vec3 target) {
  const engine::Vec3 position = transform.Position();
  float angle = UnsignedAngle({0, 1, 0}, target - position);
  // A positive turn about z carries the y axis toward negative x, so the left side keeps the plus
  // sign: target (-1, 0) seen from the origin gives 90, and (1, 0) gives -90.
  if (!(target.x < position.x)) angle = -angle;
  transform.SetLocalRotation(engine::Quat::Euler(0, 0, angle));
}

void TransformExtension::LookAtAxisY2D(engine::Transform& transform, const engine::Transform& target) {
  LookAtAxisY2D(transform, target.Position());
}

} // namespace framework
