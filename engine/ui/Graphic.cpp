/*
 * Decides whether a screen point touches a graphic. Checks of its state and canvas come first;
 * then the rect's world corners are projected to the screen and the point is tested against that
 * quad, which also suits rotated rects, and finally against any mask.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Graphic::Graphic() {
  if (Owner() && !Owner()->GetComponent<RectTransform>()) Owner()->AddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const { return Owner()->GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return Owner()->GetComponentInParent<Canvas>(true); }

bool Graphic::IsRaycastHit(Vec2 screen) const {
  if (!raycastTarget_ || !IsActiveAndEnabled()) return false;
  const Canvas* canvas = GetCanvas();
  const RectTransform* rect = GetRectTransform();
  if (!canvas || !rect || !canvas->IsVisible()) return false;
  if (!CanvasGroup::BlocksRaycastsAt(*Owner())) return false;
  std::array<Vec2, 4> quad;
  const auto corners = rect->GetWorldCorners();
  for (int i = 0; i < 4; ++i) {
    // One corner that cannot be projected rules out the hit, as the quad would be incomplete.
    if (!canvas->WorldToScreen(corners[i], quad[i])) return false;
  }
  if (!QuadContains(quad, screen)) return false;
  // A part a mask cuts away is not there to touch.
  RectF clip;
  return !RectMask2D::ClipRectAt(*Owner(), *canvas, clip) || clip.Contains(screen);
}

bool QuadContains(const std::array<Vec2, 4>& quad, Vec2 point) {
  // Signed area first: a rect scaled to nothing must not catch the touch on its line.
  float area = 0;
  // The sum is twice the signed area: a unit square gives 2 or -2 by its winding.
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = quad[i], b = quad[(i + 1) % 4];
    area += a.x * b.y - b.x * a.y;
  }
  if (std::fabs(area) < 1e-6f) return false;
  // The sign makes both windings test alike. A point on an edge has a cross product of 0 and
  // counts as inside.
  const float sign = area > 0 ? 1.0f : -1.0f;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = quad[i], b = quad[(i + 1) % 4];
    const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    if (cross * sign < 0) return false;
  }
  return true;
}

} // namespace engine::ui
