/*
 * Checks where UI elements end up on a 720 x 1280 screen for given anchors, pivots, positions and
 * sizes. The fixture creates an engine and one canvas, Element hangs a configured rect below any
 * object, and ScreenRect turns its world corners back into a rectangle to compare. On an overlay
 * canvas world units are pixels with the origin at the lower left, so the expected numbers can be
 * worked out by hand. Later tests change offsets, parents or the underlying transform and measure
 * again.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::RectF;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Canvas;
using engine::ui::RectTransform;

// Cases fill this by position in braces: lower anchor, upper anchor, pivot, anchored position,
// size delta. Reordering the fields would silently change their meaning, since all are of the same
// type.
struct Layout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  // Added to the span between the anchors: with equal anchors it is the size itself, with
  // stretched ones the difference from that span, so negative values shrink the element.
  Vec2 sizeDelta{100, 100};
};

// Axis-aligned screen bounds of an element's world corners.
RectF ScreenRect(const RectTransform& rect) {
  // Depth is dropped, and a rotated element gives its enclosing box. On a world-space canvas the
  // result is in world units, not pixels.
  const auto c = rect.GetWorldCorners();
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (const Vec3& p : c) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

::testing::AssertionResult Near(const RectF& actual, const RectF& expected) {
  const float d = std::max({std::fabs(actual.x - expected.x), std::fabs(actual.y - expected.y),
                            std::fabs(actual.width - expected.width), std::fabs(actual.height - expected.height)});
  if (d < 1e-3f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.width << " x "
                                       << actual.height << ") is not (" << expected.x << ", " << expected.y << ", "
                                       << expected.width << " x " << expected.height << ")";
}

::testing::AssertionResult Near(Vec2 actual, Vec2 expected) {
  if (Vec2::Distance(actual, expected) < 1e-3f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                       << expected.y << ")";
}

class UiLayoutTest : public ::testing::Test {
protected:
  UiLayoutTest() {
    canvasObject = engine::CreateGameObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  // The parent may be the canvas object or another element, whose rect then is the area the
  // anchors refer to.
  RectTransform* Element(const std::string& name, GameObject* parent, const Layout& l) {
    GameObject* object = engine::CreateGameObject(name, parent->GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin(l.anchorMin);
    rect->SetAnchorMax(l.anchorMax);
    rect->SetPivot(l.pivot);
    rect->SetSizeDelta(l.sizeDelta);
    rect->SetAnchoredPosition(l.anchoredPosition);
    return rect;
  }

  Engine engine;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

// ---------------------------------------------------------------- the canvas

TEST_F(UiLayoutTest, AnOverlayCanvasCoversTheScreenWhateverItsObjectWasGiven) {
  GameObject* holder = engine::CreateGameObject("holder");
  holder->GetTransform()->SetLocalScale({2, 2, 2});
  holder->GetTransform()->SetPosition({-50, 30, 4});
  canvasObject->GetTransform()->SetParent(holder->GetTransform());
  canvasObject->GetTransform()->SetLocalEulerAngles({0, 0, 30});
  // Any query lays the canvas out again.
  EXPECT_TRUE(canvas->DrawOrder().empty());
  // The holder's scale and offset and the canvas's own rotation must all be cancelled out by the
  // layout.
  EXPECT_TRUE(Near(ScreenRect(*canvasObject->GetComponent<RectTransform>()), {0, 0, 720, 1280}));
}

TEST_F(UiLayoutTest, AWorldSpaceCanvasKeepsItsRectAndPlacement) {
  canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
  auto* rect = canvasObject->GetComponent<RectTransform>();
  canvasObject->GetTransform()->SetPosition({0, 0, 0});
  canvasObject->GetTransform()->SetLocalScale({0.01f, 0.01f, 1});
  canvas->DrawOrder();
  // 720 x 1280 at a scale of 0.01 is 7.2 x 12.8 units, centred on the object's position, so it
  // starts at minus half of each.
  EXPECT_TRUE(Near(ScreenRect(*rect), {-3.6f, -6.4f, 7.2f, 12.8f}));
}

// ---------------------------------------------------------------- one element

struct LayoutCase {
  const char* name;
  bool inPanel; // inside a 400x200 panel at (160, 540) instead of the canvas
  Layout layout;
  // Expected bounds as x, y of the lower left, then width and height, on the whole screen even for
  // elements in the panel.
  RectF screen;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RectLayoutTest : public UiLayoutTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, TheElementLandsWhereItsAnchorsPivotAndSizePutIt) {
  const LayoutCase& c = GetParam();
  GameObject* parent = canvasObject;
  if (c.inPanel) {
    // With its pivot at the lower left, the panel starts at the screen centre (360, 640) moved by
    // (-200, -100), which is (160, 540).
    RectTransform* panel =
        Element("panel", canvasObject, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-200, -100}, {400, 200}});
    parent = panel->Owner();
  }
  RectTransform* rect = Element("element", parent, c.layout);
  EXPECT_TRUE(Near(ScreenRect(*rect), c.screen));
  // Reading the position back shows that placing the element did not alter the value it was given.
  EXPECT_TRUE(Near(rect->AnchoredPosition(), c.layout.anchoredPosition));
}

// Size is the anchor span plus the size delta, and the pivot sits at its own fraction of that span
// plus the anchored position. RowAcross: width 720 - 20 = 700, height 0 + 60; the pivot is at
// (360, 640 + 100), so the lower left is (10, 710). NestedTopLeft: the panel's upper left is (160,
// 740), the pivot lands at (165, 735), and 50 below that is 685.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"Centred", false, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}}, {310, 615, 100, 50}},
        LayoutCase{"PivotBottomLeft", false, {{.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50}}, {360, 640, 100, 50}},
        LayoutCase{
            "PivotTopRightMoved", false, {{.5f, .5f}, {.5f, .5f}, {1, 1}, {10, -20}, {100, 50}}, {270, 570, 100, 50}},
        LayoutCase{"BottomLeftCorner", false, {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}}, {20, 30, 100, 50}},
        LayoutCase{"TopRightCorner", false, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {610, 1220, 100, 50}},
        LayoutCase{"Stretched", false, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, {0, 0, 720, 1280}},
        LayoutCase{"StretchedInset", false, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -100}}, {20, 50, 680, 1180}},
        LayoutCase{"StretchedShifted", false, {{0, 0}, {1, 1}, {0, 0}, {5, 5}, {0, 0}}, {5, 5, 720, 1280}},
        LayoutCase{"RowAcross", false, {{0, .5f}, {1, .5f}, {.5f, .5f}, {0, 100}, {-20, 60}}, {10, 710, 700, 60}},
        LayoutCase{"NestedCentred", true, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {40, 20}}, {340, 630, 40, 20}},
        LayoutCase{
            "NestedStretchedInset", true, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}}, {170, 550, 380, 180}},
        LayoutCase{"NestedTopLeft", true, {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 50}}, {165, 685, 50, 50}},
        LayoutCase{"NestedRightColumn", true, {{1, 0}, {1, 1}, {1, .5f}, {0, 0}, {30, 0}}, {530, 540, 30, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- offsets and sizes

TEST_F(UiLayoutTest, OffsetsMoveOneCornerEachAndReadBack) {
  // The off-centre pivot makes the offsets work for it: to move just one corner, size and anchored
  // position must change together. After both calls the position is (-2, -22), not zero.
  RectTransform* rect = Element("e", canvasObject, {{0, 0}, {1, 1}, {0.3f, 0.7f}, {0, 0}, {0, 0}});
  rect->SetOffsetMin({10, 20});
  EXPECT_TRUE(Near(ScreenRect(*rect), {10, 20, 710, 1260}));
  rect->SetOffsetMax({-30, -40});
  EXPECT_TRUE(Near(ScreenRect(*rect), {10, 20, 680, 1220}));
  EXPECT_TRUE(Near(rect->OffsetMin(), {10, 20}));
  EXPECT_TRUE(Near(rect->OffsetMax(), {-30, -40}));
  // The size delta is the upper offset minus the lower one: -30 - 10 = -40 and -40 - 20 = -60.
  EXPECT_TRUE(Near(rect->SizeDelta(), {-40, -60}));
}

TEST_F(UiLayoutTest, SizeWithCurrentAnchorsGivesTheWholeSizeOnOneAxis) {
  RectTransform* rect = Element("e", canvasObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // The anchors still span 720, so the size delta becomes 300 - 720 = -420. The centred pivot puts
  // the left edge at 360 - 150 = 210.
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_TRUE(Near(ScreenRect(*rect), {210, 0, 300, 1280}));
  EXPECT_EQ(rect->AnchorMin(), (Vec2{0, 0}));
}

TEST_F(UiLayoutTest, ChangingAnchorsOrPivotKeepsTheAnchoredPosition) {
  RectTransform* rect = Element("e", canvasObject, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {15, 25}, {100, 100}});
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  EXPECT_TRUE(Near(rect->AnchoredPosition(), {15, 25}));
  // The stored position is kept, so the element jumps on screen: its centre is now 15, 25 from the
  // corner, and half its size reaches past the edge to (-35, -25).
  EXPECT_TRUE(Near(ScreenRect(*rect), {-35, -25, 100, 100}));
  rect->SetPivot({0, 0});
  EXPECT_TRUE(Near(ScreenRect(*rect), {15, 25, 100, 100}));
}

// ---------------------------------------------------------------- the Transform underneath

TEST_F(UiLayoutTest, MovingTheTransformMovesTheElement) {
  RectTransform* rect = Element("e", canvasObject, {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}});
  engine::Transform* t = rect->GetTransform();
  t->SetLocalPosition(t->LocalPosition() + Vec3{0, 100, 0}); // what a tween on the local y does
  // The anchored position follows from the transform, 30 + 100 = 130, so moving either one shows
  // in the other.
  EXPECT_TRUE(Near(rect->AnchoredPosition(), {20, 130}));
  EXPECT_TRUE(Near(ScreenRect(*rect), {20, 130, 100, 50}));
  // In a screen-space canvas world units are screen pixels.
  t->SetPosition({400, 400, 0});
  EXPECT_TRUE(Near(ScreenRect(*rect), {400, 400, 100, 50}));
}

TEST_F(UiLayoutTest, AnElementAnchoredToACornerStaysThereWhenItsParentResizes) {
  RectTransform* panel = Element("panel", canvasObject, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
  RectTransform* badge = Element("badge", panel->Owner(), {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 20}});
  EXPECT_TRUE(Near(ScreenRect(*badge), {435, 665, 20, 20}));
  panel->SetSizeDelta({400, 300});
  // The panel's upper right corner moves from (460, 690) to (560, 790). The badge keeps 5 pixels
  // from it: 560 - 5 - 20 = 535 and 790 - 5 - 20 = 765.
  EXPECT_TRUE(Near(ScreenRect(*badge), {535, 765, 20, 20}));
  EXPECT_TRUE(Near(badge->AnchoredPosition(), {-5, -5}));
}

TEST_F(UiLayoutTest, ScaleAndRotationOfAParentApplyAroundItsPivot) {
  RectTransform* group = Element("group", canvasObject, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  RectTransform* child = Element("child", group->Owner(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
  group->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
  // The group's pivot is at (360, 640) and the child reaches from 100 left of and below it up to
  // it. Halved, that is 50, so it starts at (310, 590).
  EXPECT_TRUE(Near(ScreenRect(*child), {310, 590, 50, 50}));
  // The scale is reset so that the next check sees the rotation alone.
  group->GetTransform()->SetLocalScale({1, 1, 1});
  group->GetTransform()->SetLocalEulerAngles({0, 0, 90});
  // Turned a quarter counter-clockwise about the screen centre.
  EXPECT_TRUE(Near(ScreenRect(*child), {360, 540, 100, 100}));
}

TEST_F(UiLayoutTest, NativeSizeIsTheSpritesSizeAtTheReferencePixelsPerUnit) {
  auto* image = engine::CreateGameObject("icon", canvasObject->GetTransform())->AddComponent<engine::ui::Image>();
  RectTransform* rect = image->GetRectTransform();
  ASSERT_NE(rect, nullptr);
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  // No texture is needed, as the size comes from the sprite's rect and its 50 pixels per unit.
  image->SetSprite(engine::Sprite::Create("s", nullptr, {0, 0, 64, 32}, {0.5f, 0.5f}, 50));
  image->SetNativeSize();
  // Stretched anchors would add the parent's size on top, so they are collapsed onto the lower one
  // and the size delta is the full size.
  EXPECT_EQ(rect->AnchorMax(), rect->AnchorMin());
  // 64 / 50 * 100 = 128 and 32 / 50 * 100 = 64.
  EXPECT_TRUE(Near(rect->SizeDelta(), {128, 64}));
}

} // namespace
