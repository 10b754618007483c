/*
 * Works out which part of the screen nested masks leave visible. ClipRectAt climbs from the object
 * to the root, turns each enabled mask's rectangle into screen bounds and narrows one clip
 * rectangle by each in turn.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Gives the upright box around the four projected corners, so a rotated rectangle yields its
// bounding box. If a corner cannot be projected, out is left untouched.
bool ScreenBounds(const RectTransform& rect, const Canvas& canvas, RectF& out) {
  const auto corners = rect.GetWorldCorners();
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < 4; ++i) {
    Vec2 p;
    if (!canvas.WorldToScreen(corners[i], p)) return false;
    if (i == 0) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
      continue;
    }
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

RectF Overlap(const RectF& a, const RectF& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Spans 0 to 10 and 20 to 30 give x0 = 20 and x1 = 10; the width becomes 0, not -10.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

bool RectMask2D::ClipRectAt(const GameObject& object, const Canvas& canvas, RectF& clip) {
  bool any = false;
  for (const Transform* t = object.GetTransform(); t; t = t->Parent()) {
    const GameObject& at = *t->Owner();
    const RectMask2D* mask = at.GetComponent<RectMask2D>();
    const RectTransform* rect = at.GetComponent<RectTransform>();
    if (!mask || !mask->Enabled() || !rect) continue;
    RectF bounds;
    if (!ScreenBounds(*rect, canvas, bounds)) continue;
    clip = any ? Overlap(clip, bounds) : bounds;
    any = true;
  }
  return any;
}

} // namespace engine::ui
