/*
 * Scrolls by moving the content's Transform and then measuring it against the viewport in world
 * space. Drags arrive through OnPointer and ScrollBy, and LateUpdate clamps again each frame to
 * catch changes in content size. Measure supplies the edges that both the clamp and the normalized
 * positions work from, and MoveContent is the one place that writes the position. Nothing moves
 * while the content or viewport has no rectangle.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* ScrollRect::Content() const {
  GameObject* content = content_.Get();
  return content ? content->GetComponent<RectTransform>() : nullptr;
}

RectTransform* ScrollRect::Viewport() const {
  if (GameObject* viewport = viewport_.Get()) return viewport->GetComponent<RectTransform>();
  return GetComponent<RectTransform>();
}

bool ScrollRect::Measure(int axis, Span& span) const {
  const RectTransform* content = Content();
  const RectTransform* viewport = Viewport();
  if (!content || !viewport) return false;
  const auto c = content->GetWorldCorners();
  const auto v = viewport->GetWorldCorners();
  // Opposite corners are enough for the bounds of an unrotated rectangle, and min and max keep
  // them ordered if a negative scale mirrors it.
  auto lo = [axis](const std::array<Vec3, 4>& q) {
    return axis == 0 ? std::min(q[0].x, q[2].x) : std::min(q[0].y, q[2].y);
  };
  auto hi = [axis](const std::array<Vec3, 4>& q) {
    return axis == 0 ? std::max(q[0].x, q[2].x) : std::max(q[0].y, q[2].y);
  };
  span = {lo(c), hi(c), lo(v), hi(v)};
  return true;
}

void ScrollRect::MoveContent(Vec2 worldDelta) {
  RectTransform* content = Content();
  if (!content || (worldDelta.x == 0 && worldDelta.y == 0)) return;
  Transform* t = content->GetTransform();
  const Transform* parent = t->Parent();
  // The position being changed is in the parent's space, so a scaled parent needs the world
  // movement converted; otherwise the content would travel too far or too little.
  Vec3 local =
      parent ? parent->InverseTransformVector({worldDelta.x, worldDelta.y, 0}) : Vec3{worldDelta.x, worldDelta.y, 0};
  local.z = 0;
  t->SetLocalPosition(t->LocalPosition() + local);
}

void ScrollRect::ClampContent() {
  Vec2 delta{};
  for (int axis = 0; axis < 2; ++axis) {
    Span s;
    if (!Measure(axis, s)) return;
    float move = 0;
    if (s.contentMax - s.contentMin <= s.viewMax - s.viewMin) {
      // Short content rests at the start: the left, or the top.
      move = axis == 0 ? s.viewMin - s.contentMin : s.viewMax - s.contentMax;
    } else if (s.contentMin > s.viewMin) {
      // Content from 10 to 510 over a view from 0 to 200 leaves a gap of 10 at the low edge, so it
      // moves by -10.
      move = s.viewMin - s.contentMin;
    } else if (s.contentMax < s.viewMax) {
      move = s.viewMax - s.contentMax;
    }
    (axis == 0 ? delta.x : delta.y) = move;
  }
  MoveContent(delta);
}

void ScrollRect::ScrollBy(Vec2 delta) {
  MoveContent({horizontal_ ? delta.x : 0, vertical_ ? delta.y : 0});
  // Clamps both axes, including one that is disabled for scrolling.
  ClampContent();
}

float ScrollRect::VerticalNormalizedPosition() const {
  Span s;
  if (!Measure(1, s)) return 1;
  const float room = (s.contentMax - s.contentMin) - (s.viewMax - s.viewMin);
  // Without spare length there is nothing to scroll, and the division below would have a zero or
  // negative divisor.
  if (room <= 0) return 1;
  // Content 500 high in a view of 200 has 300 of room; with its top 75 above the view's top the
  // result is 1 - 75 / 300 = 0.75.
  return std::clamp(1 - (s.contentMax - s.viewMax) / room, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  Span s;
  if (!Measure(1, s)) return;
  const float room = std::max(0.0f, (s.contentMax - s.contentMin) - (s.viewMax - s.viewMin));
  // The inverse of the getter: 0.75 with 300 of room puts the top 75 above the view's top. Content
  // that fits has room 0, so the tops meet. The enabled axes are not consulted here.
  const float wantedTop = s.viewMax + (1 - std::clamp(value, 0.0f, 1.0f)) * room;
  MoveContent({0, wantedTop - s.contentMax});
}

float ScrollRect::HorizontalNormalizedPosition() const {
  Span s;
  if (!Measure(0, s)) return 0;
  const float room = (s.contentMax - s.contentMin) - (s.viewMax - s.viewMin);
  if (room <= 0) return 0;
  return std::clamp((s.viewMin - s.contentMin) / room, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  Span s;
  if (!Measure(0, s)) return;
  const float room = std::max(0.0f, (s.contentMax - s.contentMin) - (s.viewMax - s.viewMin));
  // Scrolling right moves the content left, hence the subtraction: 0.5 with 300 of room puts its
  // left edge 150 before the view's.
  const float wantedLeft = s.viewMin - std::clamp(value, 0.0f, 1.0f) * room;
  MoveContent({wantedLeft - s.contentMin, 0});
}

void ScrollRect::LateUpdate() {
  // The rows of this frame are laid out first, so the clamp sees their final extent.
  LayoutGroup::LayoutOncePerFrame();
  ClampContent();
}

bool ScrollRect::HandlesPointer(PointerEventType type) const {
  return type == PointerEventType::BeginDrag || type == PointerEventType::Drag;
}

// BeginDrag is accepted by HandlesPointer too, but moves nothing.
void ScrollRect::OnPointer(PointerEventType type, PointerEventData& data) {
  if (type == PointerEventType::Drag) ScrollBy(data.delta);
}

} // namespace engine::ui
