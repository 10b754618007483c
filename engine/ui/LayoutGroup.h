#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class RectTransform;

// Where a block of children sits inside the group when it does not fill it.
enum class LayoutAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct LayoutPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children of its object, in sibling order: one under another
// (vertical), side by side (horizontal), or in rows of cells of one size (grid, filled
// row by row from the upper left). Children keep their own size, except that a grid gives
// each its cell size. With fitWidth or fitHeight the group's own rectangle takes the size
// its children need, padding included, as the content of a scroll view does.
//
// Layout is done once a frame, after the updates (every group, innermost first), and at
// once by Canvas::ForceUpdateCanvases, so rows spawned in a frame are in place when it draws.
class LayoutGroup : public Component {
public:
  enum class Kind { Vertical, Horizontal, Grid };

  Kind GetKind() const { return kind_; }
  void SetKind(Kind kind) { kind_ = kind; }

  LayoutPadding padding;
  // Between neighbours; a grid uses both axes, the others the axis they stack along.
  Vec2 spacing{};
  LayoutAlignment childAlignment = LayoutAlignment::UpperLeft;
  Vec2 cellSize{100, 100};
  // Grid columns; 0 fits as many as the width holds.
  int constraintCount = 0;
  bool fitWidth = false;
  bool fitHeight = false;

  // Lays out this group alone.
  void LayoutNow();
  // Every live group, innermost first.
  static void LayoutAll();
  // LayoutAll at most once per frame; the late updates of groups and scroll views share it.
  static void LayoutOncePerFrame();

protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { LayoutOncePerFrame(); }

private:
  Kind kind_ = Kind::Vertical;
};

} // namespace engine::ui
