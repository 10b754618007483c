// Pointer events for scene objects through their 2D colliders, and text boxes fitted to their
// text with wrapping at a given width.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Physics2DRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::FingerPhase;
using engine::GameObject;
using engine::Vec2;
using engine::ui::PointerEventType;

class UiPhysicsRaycastTest : public ::testing::Test {
public:
  UiPhysicsRaycastTest() {
    auto source = std::make_unique<engine::QueuedInputSource>();
    queue = source.get();
    fingers.SetSource(std::move(source));
    fingerOverGui = fingers.OnFingerDown.Subscribe([this](engine::Finger& f) { overGui.push_back(f.isOverGui); });
    cameraObject = engine::CreateGameObject("camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    cameraObject->AddComponent<engine::Camera>()->SetOrthographicSize(6.4f);
    // A crate one unit right of the screen centre (100 px at this size).
    crate = engine::CreateGameObject("crate");
    crate->GetTransform()->SetPosition({1, 0, 0});
    crate->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    auto* trigger = crate->AddComponent<engine::ui::EventTrigger>();
    for (auto type : {PointerEventType::PointerDown, PointerEventType::PointerUp, PointerEventType::PointerEnter}) {
      trigger->AddEntry(type, [this, type](engine::ui::PointerEventData&) { events.push_back(type); });
    }
  }
  void Tap(Vec2 at) {
    queue->Push({0, FingerPhase::Down, at});
    engine.Step(1.0f / 60.0f);
    queue->Push({0, FingerPhase::Up, at});
    engine.Step(1.0f / 60.0f);
  }

  engine::Engine engine;
  engine::Physics2D physics{engine};
  engine::Fingers fingers{engine};
  engine::ui::EventSystem eventSystem{fingers};
  engine::QueuedInputSource* queue = nullptr;
  GameObject* cameraObject = nullptr;
  GameObject* crate = nullptr;
  std::vector<PointerEventType> events;
  std::vector<bool> overGui;
  engine::Subscription fingerOverGui;
};

TEST_F(UiPhysicsRaycastTest, ACollidersObjectTakesPointerEventsOnlyWithARaycasterOnTheCamera) {
  Tap({460, 640});
  EXPECT_TRUE(events.empty()) << "no raycaster yet";
  auto* raycaster = cameraObject->AddComponent<engine::ui::Physics2DRaycaster>();
  Tap({460, 640});
  EXPECT_EQ(events, (std::vector<PointerEventType>{PointerEventType::PointerEnter, PointerEventType::PointerDown,
                                                   PointerEventType::PointerUp}));
  EXPECT_EQ(overGui, (std::vector<bool>{false, false})) << "a scene object is not the GUI";
  events.clear();
  Tap({300, 640});
  EXPECT_TRUE(events.empty()) << "beside the crate";
  raycaster->SetEnabled(false);
  Tap({460, 640});
  EXPECT_TRUE(events.empty());
}

TEST_F(UiPhysicsRaycastTest, AnImageOverTheColliderTakesThePressFirst) {
  cameraObject->AddComponent<engine::ui::Physics2DRaycaster>();
  GameObject* canvas = engine::CreateGameObject("canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<engine::ui::GraphicRaycaster>();
  GameObject* cover = engine::CreateGameObject("cover", canvas->GetTransform());
  auto* rect = cover->AddComponent<engine::ui::Image>()->GetRectTransform();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  Tap({460, 640});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(overGui, std::vector<bool>{true});
}

TEST(ContentSizeFitterTest, TheRectTakesItsTextsWidthAndAWrappedTextGrowsInHeight) {
  engine::Engine engine;
  GameObject* canvas = engine::CreateGameObject("canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  GameObject* label = engine::CreateGameObject("label", canvas->GetTransform());
  auto* text = label->AddComponent<engine::ui::Text>();
  text->SetFontSize(40);
  text->SetWordWrap(true);
  auto* fitter = label->AddComponent<engine::ui::ContentSizeFitter>();
  text->SetText("short");
  const Vec2 shortSize = fitter->Fit();
  text->SetText("a much longer line of words that goes on and on for a while");
  const Vec2 longSize = fitter->Fit();
  ASSERT_GT(shortSize.x, 0.0f) << "the font did not lay out";
  EXPECT_GT(longSize.x, shortSize.x);
  EXPECT_FLOAT_EQ(longSize.y, shortSize.y) << "one line each";
  // The width held at half: the text wraps and the height grows.
  fitter->SetHorizontalFit(false);
  label->GetComponent<engine::ui::RectTransform>()->SetSizeWithCurrentAnchors(
      engine::ui::RectTransform::Axis::Horizontal, longSize.x / 2);
  const Vec2 wrapped = fitter->Fit();
  EXPECT_FLOAT_EQ(wrapped.x, longSize.x / 2);
  EXPECT_GE(wrapped.y, shortSize.y * 1.8f);
}

} // namespace
