// The camera's mapping between world and screen, and which camera is the main one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/null/NullRenderBackend.h"
#include "support/MathExpect.h"

namespace {

using engine::Camera;
using engine::RectF;
using engine::Vec3;

using testsupport::Near;

// Members are public because the builders in the last test reach them through a RenderCameraTest
// reference, which protected access from the derived test classes would not allow.
class RenderCameraTest : public ::testing::Test {
public:
  // The default position puts the plane z = 0 ten units in front, which is why most screen points
  // below have a z of 10.
  Camera* MakeCamera(const std::string& name, Vec3 position = {0, 0, -10}) {
    auto* object = engine.Scenes().ActiveScene()->CreateGameObject(name);
    object->GetTransform()->SetPosition(position);
    return object->AddComponent<Camera>();
  }

  engine::Engine engine;
};

TEST_F(RenderCameraTest, WorldAndScreenPointsMapBothWays) {
  // Each row is read in both directions: world must map to screen, and screen back to the same
  // world point.
  struct Case {
    const char* name;
    Vec3 cameraPosition;
    float cameraTurn; // degrees about z
    // Half the height of the view in world units, so 1280 / (2 * 6.4) = 100 pixels per unit.
    float size;
    // The part of the screen the camera draws to, in fractions. The right half has its centre at
    // 360 + 180 = 540, while the scale still comes from the height.
    RectF rect;
    Vec3 world;
    // x and y are pixels from the bottom-left; z is the world distance in front of the camera,
    // negative behind it. Keeping z is what makes the way back possible.
    Vec3 screen;
  };
  const RectF whole{0, 0, 1, 1};
  // The reference screen is 720x1280; size 6.4 gives 100 pixels per unit.
  const std::vector<Case> cases = {
      {"the camera's centre is the screen's centre", {0, 0, -10}, 0, 6.4f, whole, {0, 0, 0}, {360, 640, 10}},
      {"one unit is 100 pixels", {0, 0, -10}, 0, 6.4f, whole, {1, 2, 0}, {460, 840, 10}},
      {"the bottom-left corner", {0, 0, -10}, 0, 6.4f, whole, {-3.6f, -6.4f, 0}, {0, 0, 10}},
      {"the top-right corner", {0, 0, -10}, 0, 6.4f, whole, {3.6f, 6.4f, 0}, {720, 1280, 10}},
      {"half the size doubles the scale", {0, 0, -10}, 0, 3.2f, whole, {1, 2, 0}, {560, 1040, 10}},
      {"a moved camera", {5, -1, -10}, 0, 6.4f, whole, {5, -1, 0}, {360, 640, 10}},
      {"z is the distance in front", {0, 0, -10}, 0, 6.4f, whole, {0, 0, 4}, {360, 640, 14}},
      {"a point behind the camera", {0, 0, -10}, 0, 6.4f, whole, {0, 0, -12}, {360, 640, -2}},
      {"a camera turned a quarter left sees +x below its centre",
       {0, 0, -10},
       90,
       6.4f,
       whole,
       {1, 0, 0},
       {360, 540, 10}},
      {"a camera on the right half of the screen", {0, 0, -10}, 0, 6.4f, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {540, 640, 10}},
      {"a camera on the right half keeps the vertical scale",
       {0, 0, -10},
       0,
       6.4f,
       {0.5f, 0, 0.5f, 1},
       {1, 1, 0},
       {640, 740, 10}},
  };
  // One camera serves all rows, so each row has to set all four properties, or a turn or rect
  // would carry over from the row before.
  Camera* camera = MakeCamera("Camera");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    camera->GetTransform()->SetPosition(c.cameraPosition);
    camera->GetTransform()->SetEulerAngles({0, 0, c.cameraTurn});
    camera->SetOrthographicSize(c.size);
    camera->SetRect(c.rect);
    EXPECT_TRUE(Near(camera->WorldToScreenPoint(c.world), c.screen));
    EXPECT_TRUE(Near(camera->ScreenToWorldPoint(c.screen), c.world));
  }
}

// The half width is 6.4 * 720 / 1280 = 3.6, which places the corners. Going back, 0.75 is a
// quarter of the 12.8-unit height above the centre, or 3.2. The z stays a distance and is not
// scaled.
TEST_F(RenderCameraTest, ViewportPointsRunZeroToOneAcrossTheView) {
  Camera* camera = MakeCamera("Camera");
  camera->SetOrthographicSize(6.4f);
  EXPECT_TRUE(Near(camera->WorldToViewportPoint({-3.6f, -6.4f, 0}), {0, 0, 10}));
  EXPECT_TRUE(Near(camera->WorldToViewportPoint({3.6f, 6.4f, 0}), {1, 1, 10}));
  EXPECT_TRUE(Near(camera->ViewportToWorldPoint({0.5f, 0.75f, 10}), {0, 3.2f, 0}));
  EXPECT_FLOAT_EQ(camera->Aspect(), 720.0f / 1280.0f);
}

TEST_F(RenderCameraTest, TheScreenIsTheRenderersOrTheReference) {
  // Read before a renderer exists, so these are the reference values.
  EXPECT_EQ(engine::Screen::Width(), 720);
  EXPECT_EQ(engine::Screen::Height(), 1280);
  engine::Renderer renderer(engine, std::make_unique<engine::NullRenderBackend>(100, 200));
  Camera* camera = MakeCamera("Camera");
  camera->SetOrthographicSize(1);
  // At 100 by 200 with size 1, a unit is 100 pixels, so the point lands at 50 + 100 and 100 + 100.
  // An x of 150 is beyond the right edge: points are not clamped to the screen.
  EXPECT_TRUE(Near(camera->WorldToScreenPoint({1, 1, 0}), {150, 200, 10}));
}

TEST_F(RenderCameraTest, MainIsTheEnabledMainCameraElseTheFirstEnabled) {
  struct Case {
    const char* name;
    // Builds the scene for its case and returns the camera that should win, so the setup and the
    // answer stay together.
    std::function<Camera*(RenderCameraTest&)> build; // answers the expected main camera
  };
  const std::vector<Case> cases = {
      {"no camera", [](RenderCameraTest&) -> Camera* { return nullptr; }},
      {"one untagged camera", [](RenderCameraTest& t) { return t.MakeCamera("a"); }},
      {"the first of several untagged",
       [](RenderCameraTest& t) {
         Camera* a = t.MakeCamera("a");
         t.MakeCamera("b");
         return a;
       }},
      {"the tagged one wins over an earlier one",
       [](RenderCameraTest& t) {
         t.MakeCamera("a");
         Camera* b = t.MakeCamera("b");
         // The tag outweighs the order in which the cameras were made.
         b->Owner()->SetTag(Camera::MainCameraTag);
         return b;
       }},
      {"a disabled tagged camera does not count",
       [](RenderCameraTest& t) {
         Camera* a = t.MakeCamera("a");
         Camera* b = t.MakeCamera("b");
         b->Owner()->SetTag(Camera::MainCameraTag);
         // The tag stays on the object, but a disabled camera is passed over, and the untagged one
         // takes its place.
         b->SetEnabled(false);
         return a;
       }},
      {"a camera on an inactive object does not count",
       [](RenderCameraTest& t) {
         Camera* a = t.MakeCamera("a");
         // The camera itself is still enabled; its object being inactive is enough to exclude it.
         a->Owner()->SetActive(false);
         return t.MakeCamera("b");
       }},
      {"re-enabling moves a camera to the back",
       [](RenderCameraTest& t) {
         Camera* a = t.MakeCamera("a");
         Camera* b = t.MakeCamera("b");
         // Order follows the latest enabling, not creation: a leaves the list, b becomes first,
         // and a returns behind it.
         a->SetEnabled(false);
         a->SetEnabled(true);
         return b;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* expected = c.build(*this);
    EXPECT_EQ(Camera::Main(), expected);
    // All cases share one engine and scene, so cameras left over would compete in the next case.
    for (auto* object : engine.Scenes().ActiveScene()->RootObjects())
      engine::DestroyImmediate(object);
    EXPECT_EQ(Camera::Main(), nullptr) << "destroyed cameras are forgotten";
  }
}

} // namespace
