#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Engine;
using engine::Finger;
using engine::FingerEvent;
using engine::FingerPhase;
using engine::GameObject;
using engine::RectF;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Canvas;
using engine::ui::CanvasGroup;
using engine::ui::EventSystem;
using engine::ui::EventTrigger;
using engine::ui::GraphicRaycaster;
using engine::ui::Image;
using engine::ui::PointerEventData;
using engine::ui::PointerEventType;
using engine::ui::RectTransform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UiPointerTest : public ::testing::Test {
public:
  UiPointerTest() {
    auto source = std::make_unique<engine::QueuedInputSource>();
    queue = source.get();
    fingers.SetSource(std::move(source));
  }

  // A screen-space canvas with a raycaster.
  Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, GameObject* parent = nullptr) {
    GameObject* object = engine::CreateGameObject(name, parent ? parent->GetTransform() : nullptr);
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    object->AddComponent<GraphicRaycaster>();
    return canvas;
  }
  GameObject* MakeImage(const std::string& name, GameObject* parent, RectF at) {
    GameObject* object = engine::CreateGameObject(name, parent->GetTransform());
    auto* image = object->AddComponent<Image>();
    RectTransform* rect = image->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({at.width, at.height});
    rect->SetAnchoredPosition({at.x, at.y});
    return object;
  }
  std::string TopAt(Vec2 screen) {
    GameObject* top = EventSystem::RaycastTop(screen);
    return top ? top->Name() : "none";
  }

  void Down(Vec2 at, int finger = 0) { queue->Push({finger, FingerPhase::Down, at}); }
  void Move(Vec2 at, int finger = 0) { queue->Push({finger, FingerPhase::Move, at}); }
  void Up(Vec2 at, int finger = 0) { queue->Push({finger, FingerPhase::Up, at}); }
  void Frame() { engine.Step(1.0f / 60.0f); }

  Engine engine;
  engine::Fingers fingers{engine};
  EventSystem events{fingers};
  engine::QueuedInputSource* queue = nullptr;
};

// ---------------------------------------------------------------- what is hit

// The two overlapping images of a raycast scene, "lower" made first.
struct HitScene {
  UiPointerTest& test;
  GameObject* lower;
  GameObject* upper;
};

struct HitCase {
  const char* name;
  std::function<void(HitScene&)> arrange;
  const char* expected;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class UiRaycastTest : public UiPointerTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(UiRaycastTest, TheTopMostLiveTargetIsHit) {
  Canvas* canvas = MakeCanvas("canvas");
  HitScene scene{*this, MakeImage("lower", canvas->Owner(), {100, 100, 200, 200}),
                 MakeImage("upper", canvas->Owner(), {150, 150, 200, 200})};
  GetParam().arrange(scene);
  EXPECT_EQ(TopAt({200, 200}), GetParam().expected);
}

// Moves `object` onto a new canvas of its own.
GameObject* OwnCanvas(HitScene& s, GameObject* object, int sortingOrder) {
  Canvas* canvas = s.test.MakeCanvas(object->Name() + " canvas", sortingOrder);
  object->GetTransform()->SetParent(canvas->GetTransform(), false);
  return canvas->Owner();
}

// Puts `object` under a new child of its parent that carries a new T.
template <class T> T* WrapIn(GameObject* object) {
  GameObject* wrapper = engine::CreateGameObject("wrapper", object->GetTransform()->Parent());
  wrapper->AddComponent<RectTransform>();
  object->GetTransform()->SetParent(wrapper->GetTransform(), false);
  return wrapper->AddComponent<T>();
}

const HitCase kHitCases[] = {
    {"LaterSiblingIsOnTop", [](HitScene&) {}, "upper"},
    {"ReorderedSiblings", [](HitScene& s) { s.lower->GetTransform()->SetAsLastSibling(); }, "lower"},
    {"ChildOverParent", [](HitScene& s) { s.lower->GetTransform()->SetParent(s.upper->GetTransform(), true); },
     "lower"},
    {"InactiveIsSkipped", [](HitScene& s) { s.upper->SetActive(false); }, "lower"},
    {"DisabledImageIsSkipped", [](HitScene& s) { s.upper->GetComponent<Image>()->SetEnabled(false); }, "lower"},
    {"NotARaycastTarget", [](HitScene& s) { s.upper->GetComponent<Image>()->SetRaycastTarget(false); }, "lower"},
    {"GroupLetsTouchesThrough", [](HitScene& s) { s.upper->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
     "lower"},
    {"GroupAboveLetsTouchesThrough", [](HitScene& s) { WrapIn<CanvasGroup>(s.upper)->SetBlocksRaycasts(false); },
     "lower"},
    {"TransparentStillBlocks",
     [](HitScene& s) {
       s.upper->GetComponent<Image>()->SetColor({1, 1, 1, 0});
     },
     "upper"},
    {"ScaledToNothing",
     [](HitScene& s) {
       s.upper->GetTransform()->SetLocalScale({0, 0, 0});
     },
     "lower"},
    {"HigherSortingOrderWins", [](HitScene& s) { OwnCanvas(s, s.lower, 5); }, "lower"},
    {"LowerSortingOrderLoses", [](HitScene& s) { OwnCanvas(s, s.upper, -5); }, "lower"},
    {"CanvasWithoutRaycasterIsNotHit",
     [](HitScene& s) { OwnCanvas(s, s.lower, 5)->GetComponent<GraphicRaycaster>()->SetEnabled(false); }, "upper"},
    {"DisabledCanvasIsNotHit", [](HitScene& s) { OwnCanvas(s, s.lower, 5)->GetComponent<Canvas>()->SetEnabled(false); },
     "upper"},
    {"NestedCanvasNeedsItsOwnRaycaster", [](HitScene& s) { WrapIn<Canvas>(s.upper); }, "lower"},
    {"NestedOverridingCanvasSortsOnItsOwn",
     [](HitScene& s) {
       Canvas* nested = s.test.MakeCanvas("nested", 10, s.upper->GetTransform()->Parent()->Owner());
       nested->SetOverrideSorting(true);
       nested->GetTransform()->SetAsFirstSibling();
       s.lower->GetTransform()->SetParent(nested->GetTransform(), false);
     },
     "lower"},
    {"MissTheOnlyOneThere",
     [](HitScene& s) {
       s.upper->SetActive(false);
       s.lower->GetComponent<RectTransform>()->SetAnchoredPosition({400, 400});
     },
     "none"},
};

INSTANTIATE_TEST_SUITE_P(Scenes, UiRaycastTest, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPointerTest, AScreenCanvasIsHitBeforeAWorldCanvasAndAWorldCanvasThroughTheCamera) {
  GameObject* cameraObject = engine::CreateGameObject("camera");
  cameraObject->GetTransform()->SetPosition({0, 0, -10});
  cameraObject->AddComponent<engine::Camera>()->SetOrthographicSize(6.4f);
  Canvas* world = MakeCanvas("world", 100);
  world->SetRenderMode(Canvas::RenderMode::WorldSpace);
  world->GetTransform()->SetPosition({1, 1, 0}); // 100 px right of and above the screen centre
  world->GetTransform()->SetLocalScale({0.01f, 0.01f, 1});
  world->Owner()->GetComponent<RectTransform>()->SetSizeDelta({200, 200});
  GameObject* sign = MakeImage("sign", world->Owner(), {0, 0, 200, 200});
  sign->GetComponent<RectTransform>()->SetAnchorMax({1, 1});
  sign->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
  EXPECT_EQ(TopAt({460, 740}), "sign");
  EXPECT_EQ(TopAt({360, 640}), "sign");
  EXPECT_EQ(TopAt({355, 640}), "none");

  MakeImage("overlay", MakeCanvas("screen", -100)->Owner(), {0, 0, 720, 1280});
  EXPECT_EQ(TopAt({460, 740}), "overlay");
}

// ---------------------------------------------------------------- buttons

struct ClickCase {
  const char* name;
  std::vector<std::pair<FingerPhase, Vec2>> gesture; // one event a frame
  int clicks;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ButtonClickTest : public UiPointerTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickTest, AClickNeedsTheDownAndTheUpOnTheButton) {
  Canvas* canvas = MakeCanvas("canvas");
  // The button at 100..300, another one right of it at 300..500.
  auto* button = MakeImage("button", canvas->Owner(), {100, 100, 200, 200})->AddComponent<Button>();
  auto* other = MakeImage("other", canvas->Owner(), {300, 100, 200, 200})->AddComponent<Button>();
  int clicks = 0, otherClicks = 0;
  auto s1 = button->onClick.Subscribe([&clicks] { ++clicks; });
  auto s2 = other->onClick.Subscribe([&otherClicks] { ++otherClicks; });
  for (const auto& [phase, at] : GetParam().gesture) {
    queue->Push({0, phase, at});
    Frame();
  }
  EXPECT_EQ(clicks, GetParam().clicks);
  EXPECT_EQ(otherClicks, 0);
}

constexpr FingerPhase D = FingerPhase::Down, M = FingerPhase::Move, U = FingerPhase::Up;
INSTANTIATE_TEST_SUITE_P(
    Gestures, ButtonClickTest,
    ::testing::Values(ClickCase{"Tap", {{D, {150, 150}}, {U, {150, 150}}}, 1},
                      ClickCase{"SlideWithin", {{D, {110, 150}}, {M, {290, 280}}, {U, {290, 280}}}, 1},
                      ClickCase{
                          "OutAndBackIn", {{D, {150, 150}}, {M, {600, 900}}, {M, {160, 160}}, {U, {160, 160}}}, 1},
                      ClickCase{"UpOutside", {{D, {150, 150}}, {U, {600, 900}}}, 0},
                      ClickCase{"UpOnTheOtherButton", {{D, {150, 150}}, {U, {400, 150}}}, 0},
                      ClickCase{"DownOutside", {{D, {600, 900}}, {M, {150, 150}}, {U, {150, 150}}}, 0},
                      ClickCase{"DownOnTheOtherButton", {{D, {400, 150}}, {U, {150, 150}}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPointerTest, OnlyAnInteractableButtonClicks) {
  Canvas* canvas = MakeCanvas("canvas");
  GameObject* object = MakeImage("button", canvas->Owner(), {0, 0, 100, 100});
  auto* button = object->AddComponent<Button>();
  auto* group = canvas->Owner()->AddComponent<CanvasGroup>();
  int clicks = 0;
  auto s = button->onClick.Subscribe([&clicks] { ++clicks; });
  auto tap = [this] {
    Down({50, 50});
    Frame();
    Up({50, 50});
    Frame();
  };
  button->SetInteractable(false);
  tap();
  button->SetInteractable(true);
  group->SetInteractable(false);
  tap();
  EXPECT_EQ(clicks, 0);
  group->SetInteractable(true);
  tap();
  EXPECT_EQ(clicks, 1);
  // Switched off while the finger is down: the up does not click.
  Down({50, 50});
  Frame();
  EXPECT_TRUE(button->IsPressed());
  button->SetEnabled(false);
  Up({50, 50});
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, APressOnALabelReachesTheButtonBehindIt) {
  Canvas* canvas = MakeCanvas("canvas");
  GameObject* object = MakeImage("button", canvas->Owner(), {0, 0, 200, 100});
  auto* button = object->AddComponent<Button>();
  GameObject* label = engine::CreateGameObject("label", object->GetTransform());
  label->AddComponent<engine::ui::Text>()->SetText("Play");
  label->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0}); // centred on the button
  int clicks = 0;
  auto s = button->onClick.Subscribe([&clicks] { ++clicks; });
  ASSERT_EQ(TopAt({100, 50}), "label");
  Down({100, 50});
  Frame();
  Up({100, 50});
  Frame();
  EXPECT_EQ(clicks, 1);

  // A blocking panel above it takes the touch and passes it nowhere.
  MakeImage("blocker", canvas->Owner(), {0, 0, 720, 1280});
  Down({100, 50});
  Frame();
  Up({100, 50});
  Frame();
  EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------- event triggers

class UiTriggerTest : public UiPointerTest {
protected:
  // A trigger that writes "<type> <name>" for every type.
  EventTrigger* Track(GameObject* object) {
    auto* trigger = object->AddComponent<EventTrigger>();
    const std::pair<PointerEventType, const char*> types[] = {
        {PointerEventType::PointerEnter, "enter"}, {PointerEventType::PointerDown, "down"},
        {PointerEventType::PointerUp, "up"},       {PointerEventType::PointerClick, "click"},
        {PointerEventType::BeginDrag, "begin"},    {PointerEventType::Drag, "drag"},
        {PointerEventType::Drop, "drop"}};
    for (auto [type, name] : types) {
      trigger->AddEntry(type, [this, name = std::string(name), who = object->Name()](PointerEventData&) {
        journal.push_back(name + " " + who);
      });
    }
    return trigger;
  }
  std::vector<std::string> journal;
};

TEST_F(UiTriggerTest, DraggingFromOnePointAcrossAnotherGivesThePointsTheirEvents) {
  Canvas* canvas = MakeCanvas("canvas");
  GameObject* grid = engine::CreateGameObject("grid", canvas->GetTransform());
  grid->AddComponent<RectTransform>()->SetSizeDelta({720, 1280});
  Track(grid); // hears only what its points leave: the first enter
  Track(MakeImage("1", grid, {0, 0, 100, 100}));
  Track(MakeImage("2", grid, {100, 0, 100, 100})); // right beside 1
  std::vector<Vec2> dragPositions;
  grid->GetTransform()->GetChild(0)->Owner()->GetComponent<EventTrigger>()->AddEntry(
      PointerEventType::Drag, [&dragPositions](PointerEventData& e) { dragPositions.push_back(e.position); });

  Down({50, 50});
  Frame();
  EXPECT_THAT(journal, ElementsAre("enter 1", "enter grid", "down 1"));
  journal.clear();
  Frame();        // resting: nothing
  Move({55, 50}); // under the drag threshold
  Frame();
  EXPECT_THAT(journal, IsEmpty());
  Move({150, 50});
  Frame();
  Move({180, 50});
  Frame();
  Up({180, 50});
  Frame();
  // The grid was entered already: crossing between its points enters only the point.
  EXPECT_THAT(journal, ElementsAre("enter 2", "begin 1", "drag 1", "drag 1", "up 1", "drop 2"));
  EXPECT_THAT(dragPositions, ElementsAre(Vec2{150, 50}, Vec2{180, 50}));
}

TEST_F(UiTriggerTest, AStillTapOnATriggerIsDownUpAndClick) {
  Canvas* canvas = MakeCanvas("canvas");
  Track(MakeImage("pic", canvas->Owner(), {0, 0, 100, 100}));
  Down({50, 50});
  Frame();
  Move({54, 53});
  Frame();
  Up({54, 53});
  Frame();
  EXPECT_THAT(journal, ElementsAre("enter pic", "down pic", "up pic", "click pic"));
}

TEST_F(UiTriggerTest, ADragTakesThePressOverSoAButtonInADraggableAreaDoesNotClick) {
  Canvas* canvas = MakeCanvas("canvas");
  GameObject* area = MakeImage("area", canvas->Owner(), {0, 0, 400, 400});
  Track(area);
  auto* button = MakeImage("button", area, {0, 0, 100, 100})->AddComponent<Button>();
  int clicks = 0;
  auto s = button->onClick.Subscribe([&clicks] { ++clicks; });
  Down({50, 50});
  Frame();
  EXPECT_TRUE(button->IsPressed());
  Move({90, 50});
  Frame();
  EXPECT_FALSE(button->IsPressed()); // its up came when the drag began
  Move({50, 50});
  Frame();
  Up({50, 50});
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_THAT(journal, ElementsAre("enter area", "begin area", "drag area", "drag area", "drop area"));
}

TEST_F(UiTriggerTest, FingersArePressedApart) {
  Canvas* canvas = MakeCanvas("canvas");
  Track(MakeImage("a", canvas->Owner(), {0, 0, 100, 100}));
  Track(MakeImage("b", canvas->Owner(), {200, 0, 100, 100}));
  Down({50, 50}, 0);
  Down({250, 50}, 1);
  Frame();
  Up({50, 50}, 0);
  Frame();
  Up({250, 50}, 1);
  Frame();
  EXPECT_THAT(journal, ElementsAre("enter a", "down a", "enter b", "down b", "up a", "click a", "up b", "click b"));
}

// ---------------------------------------------------------------- the finger's view

TEST_F(UiPointerTest, FingersKnowWhetherTheyAreOverTheGuiBeforeWorldInputSeesThem) {
  Canvas* canvas = MakeCanvas("canvas");
  MakeImage("panel", canvas->Owner(), {0, 0, 100, 100});
  std::vector<std::string> seen;
  auto note = [&seen](const char* what) {
    return [&seen, what](Finger& f) {
      seen.push_back(std::string(what) + (f.startedOverGui ? " started" : "") + (f.isOverGui ? " over" : ""));
    };
  };
  auto s1 = fingers.OnFingerDown.Subscribe(note("down"));
  auto s2 = fingers.OnFingerUp.Subscribe(note("up"));
  Down({50, 50});
  Frame();
  Move({500, 500});
  Frame();
  Up({500, 500});
  Frame();
  Down({500, 500});
  Frame();
  EXPECT_THAT(seen, ElementsAre("down started over", "up started", "down"));
}

} // namespace
