/*
 * Works out the combined effect of the enabled canvas groups on an object and its ancestors,
 * walking up the parents at each query, so nothing has to be refreshed when a group changes.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {
namespace {
template <class Fn> void ForEachGroup(const GameObject& object, Fn fn) {
  for (const Transform* t = object.GetTransform(); t; t = t->Parent()) {
    // Returning false carries the visit on, so several groups on one object all count.
    t->Owner()->VisitComponents<CanvasGroup>(false, [&fn](Component&, CanvasGroup& group) {
      if (group.Enabled()) fn(group);
      return false;
    });
  }
}
} // namespace

void CanvasGroup::SetAlpha(float alpha) { alpha_ = math::Clamp01(alpha); }

float CanvasGroup::AlphaAt(const GameObject& object) {
  float alpha = 1;
  // Two nested groups at 0.5 give 0.25; with no group alpha stays 1.
  ForEachGroup(object, [&alpha](const CanvasGroup& g) { alpha *= g.alpha_; });
  return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool result = true;
  ForEachGroup(object, [&result](const CanvasGroup& g) { result = result && g.interactable_; });
  return result;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool result = true;
  ForEachGroup(object, [&result](const CanvasGroup& g) { result = result && g.blocksRaycasts_; });
  return result;
}

} // namespace engine::ui
