/*
 * Reparents a UI object, then overwrites its offsets, pivot and anchors, so its earlier layout
 * does not survive.
 */
#include "framework/presenters/ViewPlacement.h"

#include "framework/utils/TransformExtension.h"

namespace framework {

engine::ui::RectTransform& PlaceStretched(engine::GameObject& instance, engine::Transform* parent) {
  auto* rect = instance.GetComponent<engine::ui::RectTransform>();
  if (!rect) rect = instance.AddComponent<engine::ui::RectTransform>();
  TransformExtension::SetParentUI(*instance.GetTransform(), parent);
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  rect->SetPivot({0.5f, 0.5f});
  // Anchors at opposite parent corners plus zero offsets leave no margin: an 800 by 600 parent
  // gives an 800 by 600 rectangle.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  return *rect;
}

} // namespace framework
