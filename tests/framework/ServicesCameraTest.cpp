// The gameplay camera service over the scene's camera rig, on real engine frames, the
// way the level commands use it.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/camera/CameraFit.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "framework/services/GameplayCamera.h"
#include "support/Frames.h"
#include "support/MathExpect.h"

namespace framework {
namespace {

using engine::Vec3;

// A power of two, so adding steps up brings no rounding error: 8 steps are exactly 0.125 s and 32
// steps exactly 0.5 s.
constexpr float kStep = 1.0f / 64.0f;

using testsupport::Near;

// The rig and the fit sit on one object and the camera on its child, so moving the rig carries the
// camera along.
class ServicesCameraTest : public ::testing::Test {
protected:
  engine::Engine engine_;
  engine::CameraRig* rig_ = nullptr;
  engine::CameraFit* fit_ = nullptr;
  engine::Camera* camera_ = nullptr;
  GameplayCamera service_;

  void SetUp() override {
    // A fixed seed makes whatever is drawn from the engine's random numbers repeat from run to
    // run.
    engine::Random::InitState(7);
    engine::GameObject* rigObject = Make("CameraRig");
    rigObject->GetTransform()->SetPosition({0, 0, -10});
    rig_ = rigObject->AddComponent<engine::CameraRig>();
    fit_ = rigObject->AddComponent<engine::CameraFit>();
    camera_ = Make("Camera", rigObject->GetTransform())->AddComponent<engine::Camera>();
    // A width of 9 units on the 720x1280 screen makes the height 9 * 1280 / 720 = 16. The
    // orthographic size is half of that, the 8 the unit size test starts from.
    fit_->SetUnitsSize(9);
    Frames(1);
  }
  engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
    return engine_.Scenes().ActiveScene()->CreateGameObject(name, parent);
  }
  void Frames(int n) { testsupport::StepFrames(engine_, n, kStep); }
  void Seconds(float s) { testsupport::StepSeconds(engine_, s, kStep); }
  Vec3 RigPosition() const { return rig_->GetTransform()->Position(); }
};

} // namespace

TEST_F(ServicesCameraTest, TheCameraFollowsATargetWithItsOffsetUntilItIsRemoved) {
  engine::Transform* actor = Make("Actor")->GetTransform();
  actor->SetPosition({2, 1, 0});
  // The two numbers are the x and y offsets: a target at (2, 1) puts the rig at (2.5, -2). The rig
  // keeps its own z of -10 instead of taking the target's 0.
  service_.SetFollowTarget(actor, 0.5f, -3);
  Frames(1);
  EXPECT_TRUE(Near(RigPosition(), {2.5f, -2, -10}));
  engine::DOMove(actor, {6, 5, 0}, 0.5f);
  // Runs a little longer than the 0.5 s move, so the rig is compared after the actor has come to
  // rest.
  Seconds(0.6f);
  EXPECT_TRUE(Near(RigPosition(), {6.5f, 2, -10}));

  service_.RemoveFollowTarget(actor);
  // The actor moves on after its removal, and the rig has to stay at the last followed position.
  engine::DOMove(actor, {-6, -5, 0}, 0.5f);
  Seconds(0.6f);
  EXPECT_TRUE(Near(RigPosition(), {6.5f, 2, -10}));
}

TEST_F(ServicesCameraTest, AZoomAddsToTheSizeEasedInAndOut) {
  const float start = camera_->OrthographicSize();
  service_.Zoom(3, 0.5f);
  Seconds(0.125f);
  // A quarter of the way through, a linear zoom would have added 3 * 0.25 = 0.75. Less than that
  // shows the slow start, and the check at half time below shows the curve passing the middle at
  // 1.5.
  EXPECT_LT(camera_->OrthographicSize() - start, 0.75f);
  Seconds(0.125f);
  EXPECT_NEAR(camera_->OrthographicSize() - start, 1.5f, 0.05f);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(camera_->OrthographicSize(), start + 3);

  // Zooms add to the size reached so far, 3 + 8 = 11. With a duration of 0 the change is complete
  // on return, so no frame is stepped before the check.
  service_.Zoom(8, 0);
  EXPECT_FLOAT_EQ(camera_->OrthographicSize(), start + 11);
}

TEST_F(ServicesCameraTest, AUnitsSizeTakesEffectAtTheNextRefit) {
  EXPECT_FLOAT_EQ(camera_->OrthographicSize(), 8);
  // This call stores the value and leaves the camera alone, even over the two frames that follow.
  // ComputeResolution applies it: 18 * 1280 / 720 / 2 = 16.
  service_.SetUnitsSize(18);
  Frames(2);
  EXPECT_FLOAT_EQ(camera_->OrthographicSize(), 8);
  service_.ComputeResolution();
  EXPECT_FLOAT_EQ(camera_->OrthographicSize(), 16);

  // Tweened the way a level does it: store, then refit, at every step.
  float units = 18;
  // Both lambdas hold units by reference, so the tween must finish before the test returns. The
  // 0.6 s run below covers its 0.5 s.
  engine::To<float>([&units] { return units; },
                    [this, &units](float value) {
                      units = value;
                      service_.SetUnitsSize(value);
                      service_.ComputeResolution();
                    },
                    9, 0.5f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(camera_->OrthographicSize(), 8);
}

TEST_F(ServicesCameraTest, ScreenPointsAndBackgroundComeFromTheRigsCamera) {
  // Half the view height is 6.4 units, so 12.8 units cover the 1280 pixels.
  camera_->SetOrthographicSize(6.4f);
  // From here the point (6, 1, 0) lies 1 right, 2 up and 10 ahead. Starting at the screen centre
  // (360, 640), that gives 360 + 100 = 460 and 640 + 200 = 840, with the distance 10 as z.
  rig_->GetTransform()->SetPosition({5, -1, -10});
  // 100 pixels per unit on the 720x1280 reference screen.
  EXPECT_TRUE(Near(service_.WorldToScreenPoint({6, 1, 0}), {460, 840, 10}));
  service_.SetBackgroundColor({0.2f, 0.4f, 0.6f, 1});
  EXPECT_EQ(camera_->BackgroundColor(), engine::Color(0.2f, 0.4f, 0.6f, 1));
}

TEST_F(ServicesCameraTest, SmoothingAndShakesReachTheRig) {
  service_.SetSmoothSpeed(4);
  EXPECT_FLOAT_EQ(rig_->SmoothSpeed(), 4);
  service_.Shake(engine::ShakePreset::Of(0.3f, 0.5f));
  // Five frames are about 0.08 s, well inside the shake. The further 0.4 s below runs past its
  // end, after which no trace of the offset may remain on the rig.
  Frames(5);
  EXPECT_TRUE(rig_->IsShaking());
  EXPECT_FALSE(Near(RigPosition(), {0, 0, -10}));
  Seconds(0.4f);
  EXPECT_TRUE(Near(RigPosition(), {0, 0, -10}, 1e-6f));
}

TEST(ServicesCameraRigMissingTest, CallsWithoutARigDoNothingAndSayItOnce) {
  engine::Engine engine;
  GameplayCamera service;
  engine::LogCapture log;
  engine::Transform* actor = engine.Scenes().ActiveScene()->CreateGameObject("Actor")->GetTransform();
  // Three rounds of nine calls make 27 failures in a row, yet one log line is expected.
  // WorldToScreenPoint has to return something, and gives the zero vector.
  for (int i = 0; i < 3; ++i) {
    service.SetSmoothSpeed(1);
    service.Shake(engine::ShakePreset::Of(1, 1));
    service.Zoom(1, 1);
    service.SetFollowTarget(actor, 0, 0);
    service.RemoveFollowTarget(actor);
    service.SetBackgroundColor(engine::Color::Black());
    service.SetUnitsSize(3);
    service.ComputeResolution();
    EXPECT_EQ(service.WorldToScreenPoint({1, 2, 3}), Vec3{});
  }
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No camera rig in the scene"));

  // A rig without a camera fit: its own line, once per run of such calls.
  log.Clear();
  engine::GameObject* rigObject = engine.Scenes().ActiveScene()->CreateGameObject("CameraRig");
  rigObject->AddComponent<engine::CameraRig>();
  rigObject->AddComponent<engine::Camera>();
  for (int i = 0; i < 3; ++i)
    service.SetUnitsSize(3);
  // This call needs the rig but no fit, so it succeeds and ends the run of failures. The refit
  // after it then logs again, which makes two errors: one for the three SetUnitsSize calls and one
  // for ComputeResolution.
  service.SetFollowTarget(actor, 1, 1);
  service.ComputeResolution();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains("The camera rig has no camera fit"));
}

} // namespace framework
