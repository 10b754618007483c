/*
 * Computes a rectangle from its parent's rectangle and converts between anchored positions and the
 * Transform's local position. Only the local position is stored; the anchored one is derived by
 * subtracting the anchor reference point. Follow ties the two together: it remembers the parent
 * rectangle last seen and shifts the local position when that rectangle changes. Code that reads
 * or writes the anchored position, or needs the world matrix, therefore goes through Follow first.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {
namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
} // namespace

RectTransform* RectTransform::ParentRect() const {
  Transform* parent = GetTransform()->Parent();
  return parent ? parent->Owner()->GetComponent<RectTransform>() : nullptr;
}

RectF RectTransform::ParentRectValue() const {
  const RectTransform* parent = ParentRect();
  return parent ? parent->Rect() : RectF{};
}

RectF RectTransform::Rect() const {
  const RectF parent = ParentRectValue();
  // Parent width 400, anchors 0 and 1 and a size delta of -20 give a width of 380; with pivot 0.5
  // the left edge is at -190. Without a parent rectangle the size delta alone counts.
  const Vec2 size = Mul({parent.width, parent.height}, anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const RectF& parentRect) const {
  // The pivot picks the point between the anchors: anchors 0 and 1 with pivot 0.5 give the middle
  // of the parent.
  const Vec2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
  return Vec2{parentRect.x, parentRect.y} + Mul({parentRect.width, parentRect.height}, anchor);
}

Vec2 RectTransform::LocalXY() const { return GetTransform()->LocalPosition().xy(); }

void RectTransform::SetLocalXY(Vec2 xy) const {
  Transform* t = GetTransform();
  const Vec3 p = t->LocalPosition();
  if (p.x != xy.x || p.y != xy.y) t->SetLocalPosition({xy.x, xy.y, p.z});
}

void RectTransform::Follow() const {
  // Ancestors first: their positions feed the parent's rect and world matrix.
  std::vector<const RectTransform*> chain;
  for (const RectTransform* r = this; r; r = r->ParentRect())
    chain.push_back(r);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const RectTransform& r = **it;
    const Transform* parent = r.GetTransform()->Parent();
    const std::int64_t parentId = parent ? parent->InstanceId() : 0;
    const RectF now = r.ParentRectValue();
    // A first call or a new parent only records the rectangle and keeps the local position.
    // Otherwise, with anchors at 1 and a parent of pivot 0 growing from 100 to 150 wide, local x
    // 90 is anchored at -10 and moves to 140.
    if (r.followedParent_ == parentId && !(now == r.followedRect_)) {
      const Vec2 anchored = r.LocalXY() - r.AnchorReference(r.followedRect_);
      r.SetLocalXY(anchored + r.AnchorReference(now));
    }
    r.followedParent_ = parentId;
    r.followedRect_ = now;
  }
}

Vec2 RectTransform::AnchoredPosition() const {
  Follow();
  return LocalXY() - AnchorReference(followedRect_);
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
  Follow();
  SetLocalXY(value + AnchorReference(followedRect_));
}

void RectTransform::SetAnchorMin(Vec2 value) {
  // Read before the anchor changes, because the reference point moves with it; the same holds for
  // the other anchor and the pivot.
  const Vec2 anchored = AnchoredPosition();
  anchorMin_ = value;
  SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMax(Vec2 value) {
  const Vec2 anchored = AnchoredPosition();
  anchorMax_ = value;
  SetAnchoredPosition(anchored);
}

void RectTransform::SetPivot(Vec2 value) {
  const Vec2 anchored = AnchoredPosition();
  pivot_ = value;
  SetAnchoredPosition(anchored);
}

Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - Mul(sizeDelta_, pivot_); }

Vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::SetOffsetMin(Vec2 value) {
  // Moves the bottom-left corner only: the size takes the change, the pivot its share.
  const Vec2 offset = value - OffsetMin();
  const Vec2 anchored = AnchoredPosition();
  // With pivot 0.5, size delta 100 and anchored position 0, raising the minimum from -50 to -30
  // gives size delta 80 and position 10, so the maximum stays at 50.
  sizeDelta_ -= offset;
  SetAnchoredPosition(anchored + Mul(offset, Vec2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 value) {
  const Vec2 offset = value - OffsetMax();
  const Vec2 anchored = AnchoredPosition();
  sizeDelta_ += offset;
  SetAnchoredPosition(anchored + Mul(offset, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const RectF parent = ParentRectValue();
  if (axis == Axis::Horizontal) {
    // Solves the formula in Rect for the size delta: 300 wide in a parent of 400 with anchors 0
    // and 1 stores -100.
    sizeDelta_.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta_.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  }
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const { return LocalRectToWorld(Rect()); }

std::array<Vec3, 4> RectTransform::LocalRectToWorld(const RectF& r) const {
  // Must precede reading the matrix, as it may move this element and its ancestors.
  Follow();
  const Mat4& m = GetTransform()->LocalToWorldMatrix();
  return {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x + r.width, r.y, 0}),
          m.MultiplyPoint({r.x + r.width, r.y + r.height, 0}), m.MultiplyPoint({r.x, r.y + r.height, 0})};
}

} // namespace engine::ui
