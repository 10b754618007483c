// The camera-fit helper: a number of world units spans the chosen side of the screen,
// refitted only when asked, and tweened over a duration on real frames.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/CameraFit.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "support/Frames.h"

using namespace engine;

namespace {

// A power of two, so steps add up in float without rounding: 64 of them are exactly one second.
constexpr float kStep = 1.0f / 64.0f;

// The engine starts without a renderer, and a test that cares about the screen's size calls Screen
// first. `renderer_` is declared after `engine_` so that it is destroyed before the engine it was
// built on.
class CameraRigFitTest : public ::testing::Test {
protected:
  Engine engine_;
  std::unique_ptr<Renderer> renderer_;

  void Screen(int width, int height) {
    // The old renderer goes before the new one is built. Assigning alone would construct the
    // second while the first still lived on the same engine.
    renderer_.reset();
    renderer_ = std::make_unique<Renderer>(engine_, std::make_unique<NullRenderBackend>(width, height));
  }
  GameObject* Make(const std::string& name, Transform* parent = nullptr) {
    return engine_.Scenes().ActiveScene()->CreateGameObject(name, parent);
  }
  // The default position is off the origin on x and y, so checks of screen edges must go through
  // the camera's real position.
  Camera* MakeCamera(Vec3 position = {3, -2, -10}) {
    GameObject* object = Make("Camera");
    object->GetTransform()->SetPosition(position);
    return object->AddComponent<Camera>();
  }
  void Frames(int n) { testsupport::StepFrames(engine_, n, kStep); }
};

} // namespace

// An orthographic size is half the height in view. For a width it is units / aspect / 2: 720x1280
// has an aspect of 0.5625, so 9 units give 16 high and size 8. For a height it is units / 2, so 12
// gives 6. The aspect is that of the camera's own rect: half of 720 by 1280 is 0.28125, which
// gives 16.
TEST_F(CameraRigFitTest, TheUnitsSpanTheChosenSideOfWhatTheCameraDraws) {
  struct Case {
    const char* name;
    int width, height;
    RectF rect;
    FitAxis axis;
    float units;
    float size;
  };
  const RectF whole{0, 0, 1, 1};
  const std::vector<Case> cases = {
      {"the reference portrait screen", 720, 1280, whole, FitAxis::Width, 9, 8},
      {"a larger screen of the same shape", 1080, 1920, whole, FitAxis::Width, 9, 8},
      {"a taller phone shows more height", 1080, 2400, whole, FitAxis::Width, 9, 10},
      {"a landscape screen", 1280, 720, whole, FitAxis::Width, 16, 4.5f},
      {"fitting the height", 720, 1280, whole, FitAxis::Height, 12, 6},
      {"a camera on half the screen", 720, 1280, {0, 0, 0.5f, 1}, FitAxis::Width, 9, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen(c.width, c.height);
    Camera* camera = MakeCamera();
    camera->SetRect(c.rect);
    CameraFit* fit = camera->Owner()->AddComponent<CameraFit>();
    fit->SetAxis(c.axis);
    fit->SetUnitsSize(c.units);
    // Called directly, before a frame has run, so the result comes from this call and not from the
    // fit's start.
    fit->ComputeResolution();
    EXPECT_NEAR(camera->OrthographicSize(), c.size, 1e-4f);

    // The units reach exactly from one edge of the camera's part of the screen to the other.
    const Vec3 centre = camera->GetTransform()->Position();
    const float pixels = c.axis == FitAxis::Width ? camera->PixelWidth() : camera->PixelHeight();
    const Vec3 half = c.axis == FitAxis::Width ? Vec3(c.units / 2, 0, 10) : Vec3(0, c.units / 2, 10);
    // The camera stands at z -10, and taking away -10 brings this point to z 0, the same plane as
    // `centre + half`.
    const Vec3 low = camera->WorldToScreenPoint(centre - Vec3(half.x, half.y, -10));
    const Vec3 high = camera->WorldToScreenPoint(centre + half);
    const float lowEdge = c.axis == FitAxis::Width ? low.x : low.y;
    const float highEdge = c.axis == FitAxis::Width ? high.x : high.y;
    EXPECT_NEAR(lowEdge, 0, 0.05f);
    EXPECT_NEAR(highEdge, pixels, 0.05f);
    // The frame lets the destruction finish, so the next case begins without this camera.
    engine_.Scenes().Destroy(camera->Owner());
    Frames(1);
  }
}

// No Screen call comes first, so the expected 8 for 9 units relies on the camera reporting a 9:16
// aspect when there is no renderer.
TEST_F(CameraRigFitTest, ItFitsWhenItStartsAndThenOnlyWhenAsked) {
  Camera* camera = MakeCamera();
  camera->SetOrthographicSize(5);
  CameraFit* fit = camera->Owner()->AddComponent<CameraFit>();
  fit->SetUnitsSize(9);
  // Setting the units only stores them; the size stays at 5 until the first frame starts the fit.
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5);
  Frames(1);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 8);

  fit->SetUnitsSize(18);
  Frames(3);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 8);
  fit->ComputeResolution();
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 16);

  // Refitting follows the screen it finds at that moment.
  Screen(1080, 2400);
  // 18 units at 1080 / 2400 = 0.45 are 40 high, so the size is 20.
  fit->ComputeResolution();
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 20);
}

TEST_F(CameraRigFitTest, ATweenedUnitsSizeRefitsAtEveryStepAndEndsOnItsValue) {
  Camera* camera = MakeCamera();
  CameraFit* fit = camera->Owner()->AddComponent<CameraFit>();
  fit->SetUnitsSize(9);
  Frames(1);
  fit->TweenUnitsSize(18, 1);
  float last = fit->UnitsSize();
  // 70 frames are about 1.09 s, enough to pass the end of the one-second tween and see that the
  // value holds.
  for (int frame = 0; frame < 70; ++frame) {
    Frames(1);
    ASSERT_GE(fit->UnitsSize(), last);
    // Compared on each frame, so a tween that changed the units but refitted only at its end would
    // fail here.
    ASSERT_FLOAT_EQ(camera->OrthographicSize(), CameraFit::SizeFor(fit->UnitsSize(), FitAxis::Width, camera->Aspect()));
    last = fit->UnitsSize();
  }
  EXPECT_FLOAT_EQ(fit->UnitsSize(), 18);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 16);

  // The tween goes with its fit (which lives to the end of the frame).
  fit->TweenUnitsSize(9, 1);
  engine_.Scenes().Destroy(fit);
  Frames(1);
  // Read after the frame in which the fit goes, as the tween may still take a step in it. A tween
  // that outlived its fit would bring the size down towards 8 in the 70 frames that follow.
  const float left = camera->OrthographicSize();
  Frames(70);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), left);
}

TEST_F(CameraRigFitTest, TheRigFindsTheFitOnItselfOrOnItsCamera) {
  GameObject* rigObject = Make("Rig");
  CameraRig* rig = rigObject->AddComponent<CameraRig>();
  Camera* camera = Make("Camera", rigObject->GetTransform())->AddComponent<Camera>();
  EXPECT_EQ(rig->Fit(), nullptr);
  CameraFit* onCamera = camera->Owner()->AddComponent<CameraFit>();
  // The fit was added after the first lookup, so Fit must look again and not keep the earlier
  // null.
  EXPECT_EQ(rig->Fit(), onCamera);
  CameraFit* onRig = rigObject->AddComponent<CameraFit>();
  EXPECT_EQ(rig->Fit(), onRig);
  // A fit on the rig's object fits the camera below it.
  onRig->SetUnitsSize(18);
  // The rig's object has no camera of its own, so the fit has to reach the child: 18 / 0.5625 / 2
  // = 16.
  onRig->ComputeResolution();
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 16);
}
