/*
 * Finds named points among the scene objects below a loaded world. Lookups start at
 * PointsContainer, which walks the hierarchy anew on each call, so points added or replaced later
 * are found without any refresh. Names are compared exactly, including case.
 */
#include "level/runtime/world/WorldViews.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace level {

namespace {

// A copy of the positions at this moment: it does not follow the object if that moves later.
WorldPoint PointOf(const engine::Transform& child) {
  return WorldPoint(child.Owner()->Name(), child.LocalPosition(), child.Position());
}

} // namespace

void BaseWorldView::SetName(const std::string& worldName) {
  if (engine::GameObject* object = Owner()) object->SetName(worldName);
}

// Looks only at direct children of the root's first child, so a "Points" nested deeper is not
// found. Null also covers a world not loaded yet.
engine::Transform* PrefabWorldView::PointsContainer() const {
  engine::Transform* root = Root();
  if (root == nullptr || root->ChildCount() == 0) return nullptr;
  engine::Transform* world = root->GetChild(0);
  for (std::size_t i = 0; i < world->ChildCount(); ++i) {
    engine::Transform* child = world->GetChild(i);
    if (child->Owner()->Name() == "Points") return child;
  }
  return nullptr;
}

// With duplicate names the first child in order wins.
WorldPoint PrefabWorldView::FindPoint(const std::string& pointName) const {
  if (engine::Transform* points = PointsContainer()) {
    for (std::size_t i = 0; i < points->ChildCount(); ++i) {
      engine::Transform* child = points->GetChild(i);
      if (child->Owner()->Name() == pointName) return PointOf(*child);
    }
  }
  engine::Log::Error("Point not found: " + pointName);
  return WorldPoint::NullValue();
}

// Results keep child order; an empty prefix matches every point.
std::vector<WorldPoint> PrefabWorldView::FindPoints(const std::string& prefix) const {
  std::vector<WorldPoint> found;
  engine::Transform* points = PointsContainer();
  if (points == nullptr) return found;
  for (std::size_t i = 0; i < points->ChildCount(); ++i) {
    engine::Transform* child = points->GetChild(i);
    if (child->Owner()->Name().starts_with(prefix)) found.push_back(PointOf(*child));
  }
  return found;
}

bool PrefabWorldView::HasPoint(const std::string& pointName) const {
  engine::Transform* points = PointsContainer();
  if (points == nullptr) return false;
  for (std::size_t i = 0; i < points->ChildCount(); ++i)
    if (points->GetChild(i)->Owner()->Name() == pointName) return true;
  return false;
}

} // namespace level
