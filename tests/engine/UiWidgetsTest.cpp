// Toggles, layout groups, masks, scroll views and drop-down lists, driven by fingers
// through the event system as a player's touches would be.
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/render/Renderer.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::FingerPhase;
using engine::GameObject;
using engine::RectF;
using engine::Vec2;
using namespace engine::ui;

// Keeps the frame's quads.
class KeepingBackend final : public engine::IRenderBackend {
public:
  class Tex final : public engine::Texture {
  public:
    int Width() const override { return 1; }
    int Height() const override { return 1; }
  };
  std::shared_ptr<engine::Texture> CreateTexture(const engine::Image&, engine::TextureFilter) override {
    return std::make_shared<Tex>();
  }
  int ScreenWidth() const override { return engine::ReferenceWidth; }
  int ScreenHeight() const override { return engine::ReferenceHeight; }
  void BeginFrame(engine::Color) override { draws.clear(); }
  void Draw(const engine::DrawItem& item) override { draws.push_back(item); }
  void EndFrame() override {}
  bool ReadPixels(engine::Image&) override { return false; }
  std::vector<engine::DrawItem> draws;
};

class UiWidgetsTest : public ::testing::Test {
protected:
  UiWidgetsTest() {
    auto owned = std::make_unique<KeepingBackend>();
    backend = owned.get();
    renderer = std::make_unique<engine::Renderer>(engine, std::move(owned));
    auto source = std::make_unique<engine::QueuedInputSource>();
    queue = source.get();
    fingers.SetSource(std::move(source));
    canvas = engine::CreateGameObject("canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
  }

  // A rectangle at `at` (bottom left, size) in screen pixels, under `parent`.
  GameObject* Box(const std::string& name, GameObject* parent, RectF at, bool image = true) {
    GameObject* object = engine::CreateGameObject(name, parent->GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    if (image) object->AddComponent<Image>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({at.width, at.height});
    rect->SetAnchoredPosition({at.x, at.y});
    return object;
  }
  static RectF Screen(GameObject* object) {
    const auto c = object->GetComponent<RectTransform>()->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  }
  std::string TopAt(Vec2 at) {
    GameObject* top = EventSystem::RaycastTop(at);
    return top ? top->Name() : "none";
  }
  void Tap(Vec2 at) {
    queue->Push({0, FingerPhase::Down, at});
    Frame();
    queue->Push({0, FingerPhase::Up, at});
    Frame();
  }
  // Down at `from`, a move in `steps` frames to `to`, then up there.
  void Drag(Vec2 from, Vec2 to, int steps = 4) {
    queue->Push({0, FingerPhase::Down, from});
    Frame();
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      queue->Push({0, FingerPhase::Move, from + (to - from) * t});
      Frame();
    }
    queue->Push({0, FingerPhase::Up, to});
    Frame();
  }
  void Frame() { engine.Step(1.0f / 60.0f); }

  engine::Engine engine;
  KeepingBackend* backend = nullptr;
  std::unique_ptr<engine::Renderer> renderer;
  engine::Fingers fingers{engine};
  EventSystem events{fingers};
  engine::QueuedInputSource* queue = nullptr;
  GameObject* canvas = nullptr;
};

::testing::AssertionResult Near(RectF a, RectF e) {
  const float d =
      std::max({std::abs(a.x - e.x), std::abs(a.y - e.y), std::abs(a.width - e.width), std::abs(a.height - e.height)});
  if (d < 0.01f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.width << " x " << a.height
                                       << ") is not (" << e.x << ", " << e.y << ", " << e.width << " x " << e.height
                                       << ")";
}

// ---------------------------------------------------------------- toggles

TEST_F(UiWidgetsTest, AToggleReportsOnlyRealChangesAndShowsItsStatePicture) {
  GameObject* object = Box("toggle", canvas, {100, 100, 200, 80});
  GameObject* on = Box("on", object, {0, 0, 200, 80});
  GameObject* off = Box("off", object, {0, 0, 200, 80});
  auto* toggle = object->AddComponent<Toggle>();
  toggle->SetOnGraphic(on);
  toggle->SetOffGraphic(off);
  std::vector<bool> changes;
  auto sub = toggle->onValueChanged.Subscribe([&](bool value) { changes.push_back(value); });
  EXPECT_FALSE(on->ActiveSelf());
  EXPECT_TRUE(off->ActiveSelf());

  Tap({150, 140});
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());
  toggle->SetIsOn(true); // the same value again: no event
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(on->ActiveSelf()) << "a silent change still shows";
  toggle->SetIsOn(false);
  Tap({150, 140});
  EXPECT_EQ(changes, (std::vector<bool>{true, true}));
}

TEST_F(UiWidgetsTest, AToggleUnderANonInteractableGroupIgnoresTaps) {
  GameObject* object = Box("toggle", canvas, {100, 100, 200, 80});
  auto* toggle = object->AddComponent<Toggle>();
  int changes = 0;
  auto sub = toggle->onValueChanged.Subscribe([&](bool) { ++changes; });
  canvas->AddComponent<CanvasGroup>()->SetInteractable(false);
  Tap({150, 140});
  toggle->SetInteractable(true);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(changes, 0);
}

// ---------------------------------------------------------------- layout groups

struct LayoutCase {
  const char* name;
  LayoutGroup::Kind kind;
  LayoutAlignment alignment;
  int children;
  // Bottom-left corners of the children in the group, whose own bottom left is (0, 0).
  std::vector<Vec2> expected;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class UiLayoutGroupTest : public UiWidgetsTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(UiLayoutGroupTest, ChildrenArePlacedInSiblingOrder) {
  // A 400 x 300 group with padding 10 left, 20 right, 30 top, 40 bottom, spacing 5; the
  // children are 100 x 50 (grid cells 60 x 40, three a row).
  GameObject* group = Box("group", canvas, {0, 0, 400, 300}, false);
  auto* layout = group->AddComponent<LayoutGroup>();
  layout->SetKind(GetParam().kind);
  layout->padding = {10, 20, 30, 40};
  layout->spacing = {5, 5};
  layout->childAlignment = GetParam().alignment;
  layout->cellSize = {60, 40};
  layout->constraintCount = 3;
  std::vector<GameObject*> children;
  for (int i = 0; i < GetParam().children; ++i)
    children.push_back(Box("c" + std::to_string(i), group, {300, 300, 100, 50}));
  // An inactive child takes no place.
  Box("hidden", group, {0, 0, 100, 50})->SetActive(false);
  children.back()->GetTransform()->SetAsLastSibling();
  Frame();
  ASSERT_EQ(children.size(), GetParam().expected.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    const RectF r = Screen(children[i]);
    EXPECT_NEAR(r.x, GetParam().expected[i].x, 0.01f) << "child " << i;
    EXPECT_NEAR(r.y, GetParam().expected[i].y, 0.01f) << "child " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UiLayoutGroupTest,
    ::testing::Values(LayoutCase{"VerticalUpperLeft",
                                 LayoutGroup::Kind::Vertical,
                                 LayoutAlignment::UpperLeft,
                                 3,
                                 {{10, 220}, {10, 165}, {10, 110}}},
                      LayoutCase{"VerticalMiddleCenter",
                                 LayoutGroup::Kind::Vertical,
                                 LayoutAlignment::MiddleCenter,
                                 2,
                                 // inner 370 x 230 from (10, 40); the block is 100 x 105
                                 {{145, 157.5f}, {145, 102.5f}}},
                      LayoutCase{"HorizontalLowerRight",
                                 LayoutGroup::Kind::Horizontal,
                                 LayoutAlignment::LowerRight,
                                 2,
                                 {{175, 40}, {280, 40}}},
                      // Seven cells at three a row: rows of 3, 3 and 1, in sibling order.
                      LayoutCase{"GridUpperLeft",
                                 LayoutGroup::Kind::Grid,
                                 LayoutAlignment::UpperLeft,
                                 7,
                                 {{10, 230}, {75, 230}, {140, 230}, {10, 185}, {75, 185}, {140, 185}, {10, 140}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(UiWidgetsTest, AFittingGroupTakesTheHeightItsChildrenNeed) {
  GameObject* group = Box("content", canvas, {0, 0, 300, 10}, false);
  auto* layout = group->AddComponent<LayoutGroup>();
  layout->padding = {0, 0, 8, 12};
  layout->spacing = {0, 4};
  layout->fitHeight = true;
  for (int i = 0; i < 3; ++i)
    Box("row", group, {0, 0, 300, 50});
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(Screen(group).height, 8 + 3 * 50 + 2 * 4 + 12);
}

// ---------------------------------------------------------------- masks

TEST_F(UiWidgetsTest, AMaskCutsDrawingAndTouchesToItsRectangle) {
  GameObject* viewport = Box("viewport", canvas, {100, 100, 200, 200}, false);
  viewport->AddComponent<RectMask2D>();
  Box("inside", viewport, {50, 50, 50, 50});
  Box("straddling", viewport, {150, 150, 100, 100});
  renderer->RenderFrame();
  ASSERT_EQ(backend->draws.size(), 2u);
  for (const auto& item : backend->draws) {
    EXPECT_TRUE(item.clipped);
    EXPECT_TRUE(Near(item.clip, {100, 100, 200, 200}));
  }
  EXPECT_EQ(TopAt({280, 280}), "straddling");
  EXPECT_EQ(TopAt({320, 320}), "none") << "the part outside the mask is not there";

  // Wholly outside: not drawn at all.
  viewport->GetComponent<RectTransform>()->SetSizeDelta({40, 40});
  renderer->RenderFrame();
  EXPECT_EQ(backend->draws.size(), 0u);
}

// ---------------------------------------------------------------- scroll views

class UiScrollTest : public UiWidgetsTest {
protected:
  // A 300 x 400 viewport at (100, 200) over a column of `rows` buttons 100 high.
  void Build(int rows) {
    view = Box("view", canvas, {100, 200, 300, 400});
    view->AddComponent<RectMask2D>();
    scroll = view->AddComponent<ScrollRect>();
    content = engine::CreateGameObject("content", view->GetTransform());
    auto* rect = content->AddComponent<RectTransform>();
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({0, 0});
    auto* layout = content->AddComponent<LayoutGroup>();
    layout->fitHeight = true;
    for (int i = 0; i < rows; ++i) {
      GameObject* row = Box("row" + std::to_string(i), content, {0, 0, 300, 100});
      auto* button = row->AddComponent<Button>();
      clicks.push_back(0);
      subs.push_back(button->onClick.Subscribe([this, i] { ++clicks[static_cast<std::size_t>(i)]; }));
    }
    scroll->SetContent(content);
    Frame();
  }
  float ContentTop() { return Screen(content).y + Screen(content).height; }

  GameObject* view = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<int> clicks;
  std::vector<engine::Subscription> subs;
};

TEST_F(UiScrollTest, DraggingMovesTheContentWithinItsEnds) {
  Build(10);
  EXPECT_FLOAT_EQ(ContentTop(), 600);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
  Drag({200, 300}, {200, 450});
  EXPECT_FLOAT_EQ(ContentTop(), 750);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 150.0f / 600.0f, 1e-4f);
  EXPECT_TRUE(std::all_of(clicks.begin(), clicks.end(), [](int c) { return c == 0; })) << "a drag clicks nothing";
  // Far past the bottom end: the last row rests at the viewport's bottom.
  Drag({200, 250}, {200, 1250});
  EXPECT_FLOAT_EQ(ContentTop(), 1200);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
  // And back past the top.
  Drag({200, 550}, {200, -550});
  EXPECT_FLOAT_EQ(ContentTop(), 600);
}

TEST_F(UiScrollTest, ATapOnARowStillClicksItAndOnlyWhatTheMaskShowsIsHit) {
  Build(10);
  Tap({200, 450}); // rows 0 to 3 show; this is row 1
  EXPECT_EQ(clicks[1], 1);
  EXPECT_EQ(TopAt({200, 150}), "none") << "row 4 lies below the viewport";
  scroll->SetVerticalNormalizedPosition(0);
  Tap({200, 250});
  EXPECT_EQ(clicks[9], 1);
}

TEST_F(UiScrollTest, ShortContentStaysAtTheTop) {
  Build(2);
  Drag({200, 500}, {200, 300});
  EXPECT_FLOAT_EQ(ContentTop(), 600);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
  scroll->SetVerticalNormalizedPosition(0);
  Frame();
  EXPECT_FLOAT_EQ(ContentTop(), 600);
}

// ---------------------------------------------------------------- drop-down lists

TEST_F(UiWidgetsTest, ADropDownHeaderOpensAndClosesItsPanelAndFlipsItsArrow) {
  GameObject* root = Box("dropdown", canvas, {100, 900, 300, 80}, false);
  GameObject* header = Box("header", root, {0, 0, 300, 80});
  header->AddComponent<Button>();
  GameObject* arrow = Box("arrow", header, {250, 20, 40, 40});
  GameObject* panel = Box("panel", root, {0, -300, 300, 300});
  auto* dropDown = root->AddComponent<DropDown>();
  dropDown->SetHeader(header);
  dropDown->SetPanel(panel);
  dropDown->SetArrow(arrow);
  std::vector<bool> changes;
  auto sub = dropDown->onOpenChanged.Subscribe([&](bool open) { changes.push_back(open); });
  EXPECT_FALSE(panel->ActiveSelf());

  Tap({150, 940});
  EXPECT_TRUE(dropDown->IsOpen());
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(arrow->GetTransform()->LocalScale().y, -1);
  Tap({150, 940});
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(arrow->GetTransform()->LocalScale().y, 1) << "twice: the arrow as it was";
  dropDown->SetOpen(false);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// ---------------------------------------------------------------- from templates

TEST_F(UiWidgetsTest, TheWidgetsComeFromTemplateFields) {
  if (!engine::ComponentRegistry::Global().Contains("Toggle")) engine::RegisterEngineComponents();
  auto templ = engine::Template::Parse(nlohmann::json::parse(R"({"name": "w", "components": [{"type": "RectTransform"}],
    "children": [
      {"name": "t", "components": [{"type": "Toggle", "isOn": true, "onGraphic": "t/on"}],
       "children": [{"name": "on", "components": [{"type": "Image"}]}]},
      {"name": "g", "components": [{"type": "GridLayoutGroup", "padding": [1, 2, 3, 4], "spacing": [5, 6],
                                     "cellSize": [7, 8], "constraintCount": 2, "childAlignment": "LowerRight",
                                     "fitHeight": true}]},
      {"name": "s", "components": [{"type": "RectMask2D"}, {"type": "ScrollRect", "content": "s/c", "horizontal": true,
                                     "vertical": false}],
       "children": [{"name": "c", "components": [{"type": "RectTransform"}]}]},
      {"name": "d", "components": [{"type": "DropDown", "panel": "d/p", "isOpen": true}],
       "children": [{"name": "p", "components": [{"type": "RectTransform"}]}]}]})"),
                                       "widgets");
  ASSERT_TRUE(templ);
  GameObject* w = engine::Templates::Instantiate(templ, canvas->GetTransform());
  ASSERT_NE(w, nullptr);
  auto* toggle = w->GetTransform()->Find("t")->Owner()->GetComponent<Toggle>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(toggle->OnGraphic()->ActiveSelf());
  auto* grid = w->GetTransform()->Find("g")->Owner()->GetComponent<LayoutGroup>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetKind(), LayoutGroup::Kind::Grid);
  EXPECT_FLOAT_EQ(grid->padding.bottom, 4);
  EXPECT_FLOAT_EQ(grid->spacing.y, 6);
  EXPECT_EQ(grid->constraintCount, 2);
  EXPECT_EQ(grid->childAlignment, LayoutAlignment::LowerRight);
  EXPECT_TRUE(grid->fitHeight);
  auto* scrollRect = w->GetTransform()->Find("s")->Owner()->GetComponent<ScrollRect>();
  ASSERT_NE(scrollRect, nullptr);
  EXPECT_NE(scrollRect->Content(), nullptr);
  EXPECT_TRUE(scrollRect->Horizontal());
  EXPECT_FALSE(scrollRect->Vertical());
  auto* dropDown = w->GetTransform()->Find("d")->Owner()->GetComponent<DropDown>();
  ASSERT_NE(dropDown, nullptr);
  EXPECT_TRUE(dropDown->IsOpen());
  EXPECT_TRUE(dropDown->Panel()->ActiveSelf());
}

} // namespace
