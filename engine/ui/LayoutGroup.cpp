/*
 * Arranges the active children of each enabled group in a column, row or grid. LayoutAll runs the
 * groups deepest first, and LayoutNow sizes one group: it measures the children, computes their
 * offsets in a block, fits its own rect if asked, then aligns the block and places each child. The
 * order matters, because fitting changes the area that the alignment reads.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

std::vector<Ref<LayoutGroup>>& Live() {
  static std::vector<Ref<LayoutGroup>> groups;
  return groups;
}

int Depth(const Transform* t) {
  int depth = 0;
  for (; t; t = t->Parent())
    ++depth;
  return depth;
}

// 0 for the start of the axis (left, top), 0.5 for the middle, 1 for the end.
float AlongX(LayoutAlignment a) { return static_cast<float>(static_cast<int>(a) % 3) / 2.0f; }
float AlongY(LayoutAlignment a) { return static_cast<float>(static_cast<int>(a) / 3) / 2.0f; }

struct Child {
  RectTransform* rect;
  Vec2 size;
};

// Puts the child's rectangle with its bottom left at `bottomLeft` (in the group's local
// space), through the anchored position so that the rectangle keeps following its parent.
void Place(RectTransform& child, Vec2 bottomLeft) {
  const RectF r = child.Rect();
  const Vec3 scale = child.GetTransform()->LocalScale();
  // The rect is relative to the pivot, so its scaled corner is taken off to find where the pivot
  // goes: a 100-wide child with a central pivot has x = -50, and a left edge at 10 puts the pivot
  // at 60. Shifting the anchored position by the same difference avoids working out the anchors.
  const Vec2 pivotAt{bottomLeft.x - r.x * scale.x, bottomLeft.y - r.y * scale.y};
  const Vec2 anchored = child.AnchoredPosition();
  const Vec2 local = child.GetTransform()->LocalPosition().xy();
  child.SetAnchoredPosition(anchored + (pivotAt - local));
}

} // namespace

void LayoutGroup::OnEnable() { Live().emplace_back(this); }

void LayoutGroup::OnDisable() {
  auto& live = Live();
  live.erase(
      std::remove_if(live.begin(), live.end(), [this](const Ref<LayoutGroup>& g) { return !g || g.Get() == this; }),
      live.end());
}

void LayoutGroup::LayoutAll() {
  std::vector<LayoutGroup*> groups;
  for (const Ref<LayoutGroup>& ref : Live()) {
    if (LayoutGroup* group = ref.Get(); group && group->IsActiveAndEnabled()) groups.push_back(group);
  }
  // Innermost first: a row that fits its cells is measured before the column that stacks it.
  std::stable_sort(groups.begin(), groups.end(), [](const LayoutGroup* a, const LayoutGroup* b) {
    return Depth(a->GetTransform()) > Depth(b->GetTransform());
  });
  // Each reference is checked again at its turn, so a group that has gone during the pass is
  // skipped.
  std::vector<Ref<LayoutGroup>> refs(groups.begin(), groups.end());
  for (const Ref<LayoutGroup>& ref : refs) {
    if (LayoutGroup* group = ref.Get()) group->LayoutNow();
  }
}

// Repeated calls in one frame cost a single pass. Changes made after it wait for the next frame,
// unless LayoutAll or LayoutNow is called directly.
void LayoutGroup::LayoutOncePerFrame() {
  static std::uint64_t laidOutAt = 0;
  const std::uint64_t frame = Time::FrameSerial();
  if (frame == laidOutAt) return;
  laidOutAt = frame;
  LayoutAll();
}

void LayoutGroup::LayoutNow() {
  RectTransform* own = GetComponent<RectTransform>();
  if (!own) return;
  std::vector<Child> children;
  const Transform* t = GetTransform();
  for (std::size_t i = 0; i < t->ChildCount(); ++i) {
    GameObject* object = t->GetChild(i)->Owner();
    if (!object->ActiveSelf()) continue;
    auto* rect = object->GetComponent<RectTransform>();
    if (!rect) continue;
    // Grid cells are forced to size before the measuring below, which then sees the new size.
    if (kind_ == Kind::Grid) {
      rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, cellSize.x);
      rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, cellSize.y);
    }
    const RectF r = rect->Rect();
    const Vec3 scale = rect->GetTransform()->LocalScale();
    // Sizes are as the parent sees them: a child 100 wide at scale 0.5 takes 50.
    children.push_back({rect, {r.width * scale.x, r.height * scale.y}});
  }
  const std::size_t n = children.size();

  // The block the children make, and where each sits in it (from its upper left, y down).
  std::vector<Vec2> offsets(n);
  Vec2 block{};
  if (kind_ == Kind::Vertical) {
    for (std::size_t i = 0; i < n; ++i) {
      offsets[i] = {0, block.y};
      block.x = std::max(block.x, children[i].size.x);
      // Spacing goes between children, not after the last: heights 30, 40 and 50 with spacing 10
      // sit at 0, 40 and 90 in a block of 140.
      block.y += children[i].size.y + (i + 1 < n ? spacing.y : 0);
    }
  } else if (kind_ == Kind::Horizontal) {
    for (std::size_t i = 0; i < n; ++i) {
      offsets[i] = {block.x, 0};
      block.y = std::max(block.y, children[i].size.y);
      block.x += children[i].size.x + (i + 1 < n ? spacing.x : 0);
    }
  } else {
    const float inner = own->Rect().width - padding.left - padding.right;
    int columns = constraintCount;
    if (columns <= 0) {
      const float step = cellSize.x + spacing.x;
      // The last column needs no spacing after it, hence the extra one added: 320 wide with cells
      // of 100 and spacing 10 gives 330 / 110 = 3 columns.
      columns = step > 0 ? static_cast<int>(std::floor((inner + spacing.x) / step)) : 1;
    }
    // At least one column, as the count divides below even when the group is narrower than a cell.
    columns = std::max(1, columns);
    const std::size_t cols = static_cast<std::size_t>(columns);
    // Rounds up: 7 children in 3 columns need 3 rows.
    const std::size_t rows = (n + cols - 1) / cols;
    for (std::size_t i = 0; i < n; ++i)
      offsets[i] = {static_cast<float>(i % cols) * (cellSize.x + spacing.x),
                    static_cast<float>(i / cols) * (cellSize.y + spacing.y)};
    const std::size_t usedColumns = std::min(n, cols);
    // Fewer children than columns make a narrower block, so alignment centres what is there. The
    // zero test keeps the unsigned subtraction from wrapping.
    block.x = usedColumns ? usedColumns * cellSize.x + (usedColumns - 1) * spacing.x : 0;
    block.y = rows ? rows * cellSize.y + (rows - 1) * spacing.y : 0;
  }

  // Done before the area is read, so the fitted size is the one used for alignment.
  if (fitWidth) own->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, block.x + padding.left + padding.right);
  if (fitHeight) own->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, block.y + padding.top + padding.bottom);

  const RectF area = own->Rect();
  const float innerW = area.width - padding.left - padding.right;
  const float innerH = area.height - padding.top - padding.bottom;
  // The free space is shared out by the alignment: 300 inside with a block of 200 starts 50 in
  // when centred. A block too large makes this negative and spills over both sides.
  const float left = area.x + padding.left + (innerW - block.x) * AlongX(childAlignment);
  const float top = area.y + area.height - padding.top - (innerH - block.y) * AlongY(childAlignment);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 size = children[i].size;
    // Across the stacking axis each child lines up by the alignment inside the block.
    float x = left + offsets[i].x;
    // Offsets run down from the top while local y runs up, and Place wants the bottom edge, so the
    // child's height comes off too.
    float y = top - offsets[i].y - size.y;
    if (kind_ == Kind::Vertical) x += (block.x - size.x) * AlongX(childAlignment);
    if (kind_ == Kind::Horizontal) y -= (block.y - size.y) * AlongY(childAlignment);
    Place(*children[i].rect, {x, y});
  }
}

} // namespace engine::ui
