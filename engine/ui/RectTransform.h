#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine::ui {

// The rectangle of a UI element, beside its object's Transform. The rectangle is laid out in
// its parent's rectangle: anchors are fractions of the parent rect, the pivot a fraction of
// this rect placed at the Transform's origin. The anchored position is the pivot's offset from
// the anchor reference point and is read from (and written to) the Transform's local position,
// so tweens and code that move the Transform move the element. When the parent rect changes
// size the local position is shifted so the anchored position stays, as a layout would.
class RectTransform : public Component {
public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() = default;

  Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 value);
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 value);
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 value);
  // Size beyond the anchors' span: the plain size when both anchors meet.
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 value) { sizeDelta_ = value; }
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 value);
  // Corners' offsets from their anchors (bottom left from AnchorMin, top right from AnchorMax).
  Vec2 OffsetMin() const;
  void SetOffsetMin(Vec2 value);
  Vec2 OffsetMax() const;
  void SetOffsetMax(Vec2 value);
  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // In local space: x, y of the bottom left relative to the pivot.
  RectF Rect() const;
  // BL, BR, TR, TL in world space. For a screen-space canvas world space is screen pixels.
  std::array<Vec3, 4> GetWorldCorners() const;
  // The same for any rectangle in local space (part of this one, say).
  std::array<Vec3, 4> LocalRectToWorld(const RectF& local) const;

  // The parent's RectTransform, or null when the parent has none (or there is no parent).
  RectTransform* ParentRect() const;

private:
  // Where the pivot sits for a zero anchored position, in the parent's local space.
  Vec2 AnchorReference(const RectF& parentRect) const;
  RectF ParentRectValue() const;
  // Keeps the anchored position across a change of the parent's rect.
  void Follow() const;
  Vec2 LocalXY() const;
  void SetLocalXY(Vec2 xy) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};

  mutable RectF followedRect_;
  mutable std::int64_t followedParent_ = -1;
};

} // namespace engine::ui
