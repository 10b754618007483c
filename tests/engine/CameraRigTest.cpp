// The camera rig on real engine frames: following targets with offsets and influences,
// smoothing, zooming with an ease, shaking back to rest, and which camera it drives.
#include "engine/camera/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/CameraFit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "support/Frames.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

// Exact in binary, so frame counts turn into times without drift: 16 frames are 0.25 s.
constexpr float kStep = 1.0f / 64.0f;

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  return testsupport::Near(actual, expected, tolerance);
}

// Each test gets a new engine with one rig and one camera as its child, and no renderer. `rig_`
// and `camera_` are plain pointers to components owned by the scene, so they must not be used
// after their objects are destroyed.
class CameraRigTest : public ::testing::Test {
protected:
  Engine engine_;
  CameraRig* rig_ = nullptr;
  Camera* camera_ = nullptr;

  void SetUp() override {
    // A fixed seed, so whatever is drawn from Random repeats from run to run.
    Random::InitState(1234);
    // The game's layout: the rig moves its object, the camera hangs under it.
    GameObject* rigObject = Make("CameraRig", {0, 0, -10});
    rig_ = rigObject->AddComponent<CameraRig>();
    GameObject* cameraObject = Make("Camera", {0, 0, -10}, rigObject->GetTransform());
    camera_ = cameraObject->AddComponent<Camera>();
    // The zoom tests count from this size: 5 plus a zoom of 4 ends at 9.
    camera_->SetOrthographicSize(5);
  }

  GameObject* Make(const std::string& name, Vec3 position = {}, Transform* parent = nullptr) {
    GameObject* object = engine_.Scenes().ActiveScene()->CreateGameObject(name, parent);
    // Set after parenting and in world space, so the camera given the rig's own position sits
    // right on the rig. Taken as a local position it would end up at z -20.
    object->GetTransform()->SetPosition(position);
    return object;
  }
  Transform* Target(Vec3 position) { return Make("Target", position)->GetTransform(); }
  void Frames(int n) { testsupport::StepFrames(engine_, n, kStep); }
  void Seconds(float s) { testsupport::StepSeconds(engine_, s, kStep); }
  Vec3 RigPosition() const { return rig_->GetTransform()->Position(); }
};

} // namespace

// With no smooth speed set, the rig lands on its goal within one frame. Only x and y follow; z
// keeps the rig's own -10 though the target is at 0.
TEST_F(CameraRigTest, FollowingPutsTheRigOnTheMovingTargetPlusItsOffset) {
  Transform* target = Target({2, 3, 0});
  rig_->AddFollowTarget(target, {1, -0.5f});
  DOMove(target, {8, -4, 0}, 1).SetEase(Ease::Linear);
  for (int frame = 0; frame < 80; ++frame) {
    engine_.Step(kStep);
    const Vec3 at = target->Position();
    // The target's position is read after the step, so the rig must move later in the frame than
    // the tween. Moving earlier would leave it a frame behind, 6 / 64 or about 0.09 on x, far
    // beyond the tolerance.
    ASSERT_TRUE(Near(RigPosition(), {at.x + 1, at.y - 0.5f, -10})) << "frame " << frame;
  }
  EXPECT_TRUE(Near(RigPosition(), {9, -4.5f, -10}));
  // The camera below goes with it.
  EXPECT_TRUE(Near(camera_->GetTransform()->Position(), {9, -4.5f, -10}));
}

// On each axis the goal is the sum of influence times (position + offset), divided by the sum of
// the influences. For the heavier target, x is (0 * 1 + 4 * 3) / 4 = 3, while y has equal weights
// and gives 2. When an axis has a sum of zero, there is nothing to divide by and the rig keeps its
// coordinate.
TEST_F(CameraRigTest, EachAxisFollowsTheTargetsWeightedByTheirInfluence) {
  struct Follow {
    Vec3 position;
    Vec2 offset;
    float influenceH, influenceV;
  };
  struct Case {
    const char* name;
    std::vector<Follow> targets;
    Vec3 expected; // the rig starts at (7, 7, -10)
  };
  const std::vector<Case> cases = {
      {"the average of two targets", {{{0, 0, 0}, {}, 1, 1}, {{4, 2, 5}, {}, 1, 1}}, {2, 1, -10}},
      {"offsets count in the average", {{{0, 0, 0}, {2, 0}, 1, 1}, {{4, 2, 0}, {0, 4}, 1, 1}}, {3, 3, -10}},
      {"a heavier target pulls harder", {{{0, 0, 0}, {}, 1, 1}, {{4, 4, 0}, {}, 3, 1}}, {3, 2, -10}},
      {"a target without horizontal influence", {{{0, 0, 0}, {}, 0, 1}, {{4, 4, 0}, {}, 1, 1}}, {4, 2, -10}},
      {"an axis nothing influences stays", {{{1, 2, 0}, {}, 0, 1}}, {7, 2, -10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one rig, so targets of the case before must go. The start at 7, 7 differs
    // from the followed goals, which makes an axis that stays put easy to tell from one that
    // moved.
    rig_->RemoveAllFollowTargets();
    rig_->GetTransform()->SetPosition({7, 7, -10});
    for (const auto& t : c.targets)
      rig_->AddFollowTarget(Target(t.position), t.offset, t.influenceH, t.influenceV);
    Frames(1);
    EXPECT_TRUE(Near(RigPosition(), c.expected));
  }
}

TEST_F(CameraRigTest, UnfollowedAndDestroyedTargetsNoLongerMoveTheRig) {
  Transform* kept = Target({1, 1, 0});
  Transform* dropped = Target({5, 5, 0});
  rig_->AddFollowTarget(kept);
  rig_->AddFollowTarget(dropped);
  // Added again: the same target with a new offset, not a second entry.
  rig_->AddFollowTarget(dropped, {0, 2});
  Frames(1);
  // The new offset makes the second target count as (5, 7), so the average with (1, 1) is (3, 4).
  // A second entry for it would have pulled x to 11 / 3.
  EXPECT_TRUE(Near(RigPosition(), {3, 4, -10}));

  EXPECT_TRUE(rig_->RemoveFollowTarget(dropped));
  // Removing a target that is no longer followed does nothing and returns false.
  EXPECT_FALSE(rig_->RemoveFollowTarget(dropped));
  Frames(1);
  EXPECT_TRUE(Near(RigPosition(), {1, 1, -10}));

  engine_.Scenes().Destroy(kept->Owner());
  Frames(2);
  // The rig drops a destroyed target from its list by itself. With the list empty it stays where
  // it was, so moving `dropped` afterwards has no effect.
  EXPECT_TRUE(rig_->FollowTargets().empty());
  dropped->SetPosition({9, 9, 0});
  Frames(1);
  EXPECT_TRUE(Near(RigPosition(), {1, 1, -10}));
}

TEST_F(CameraRigTest, ASmoothSpeedClosesTheGapGraduallyWithoutOvershoot) {
  rig_->SetSmoothSpeed(5);
  rig_->AddFollowTarget(Target({10, 0, 0}));
  Frames(1);
  // Each frame closes the share 1 - exp(-speed * step) of the gap that is left. Here that is 1 -
  // exp(-0.078), about 0.075, so the first frame moves the rig by about 0.75 of the 10 units.
  EXPECT_NEAR(RigPosition().x, 10 * (1 - std::exp(-5 * kStep)), 1e-4f);
  float last = RigPosition().x;
  for (int frame = 0; frame < 200; ++frame) {
    Frames(1);
    // Equal is allowed, because near the target the steps can become too small to change the
    // float.
    ASSERT_GE(RigPosition().x, last);
    ASSERT_LE(RigPosition().x, 10);
    last = RigPosition().x;
  }
  EXPECT_NEAR(last, 10, 1e-3f);
}

TEST_F(CameraRigTest, AZoomEasesTheSizeToItsNewValueOverTheDuration) {
  rig_->Zoom(4, 1);
  // Starting a timed zoom must not make the size jump; the change comes with the frames.
  EXPECT_FLOAT_EQ(camera_->OrthographicSize(), 5);
  // In-out: slow at the ends, half way at half time.
  Seconds(0.25f);
  const float quarter = camera_->OrthographicSize() - 5;
  EXPECT_GT(quarter, 0);
  // A linear zoom would have gained exactly 1 of the 4 units by now, so staying below it shows the
  // slow start. The check at 0.75 s is its mirror, with more than 3 gained.
  EXPECT_LT(quarter, 1);
  Seconds(0.25f);
  EXPECT_NEAR(camera_->OrthographicSize(), 7, 0.1f);
  Seconds(0.25f);
  EXPECT_GT(camera_->OrthographicSize() - 5, 3);
  // Brings the total to about 1.05 s, just past the end, so the final size is reached and the zoom
  // has stopped.
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(camera_->OrthographicSize(), 9);
  EXPECT_FALSE(rig_->IsZooming());
}

TEST_F(CameraRigTest, ANewZoomReplacesTheRunningOneFromTheSizeReached) {
  struct Case {
    const char* name;
    float amount, duration;
  };
  const std::vector<Case> cases = {
      {"a second eased zoom", -1, 0.5f},
      {"an instant zoom", 2, 0},
      {"it never goes below the smallest size", -100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    camera_->SetOrthographicSize(5);
    rig_->Zoom(4, 1);
    Seconds(0.5f);
    // The amount counts from the size reached half way, about 7, and not from the 9 the first zoom
    // was heading for. A zoom of -1 therefore ends near 6, and -100 stops at the smallest size.
    const float expected = std::max(camera_->OrthographicSize() + c.amount, kMinOrthographicSize);
    rig_->Zoom(c.amount, c.duration);
    // Only a zoom with no duration must show its result before a frame has run.
    if (c.duration == 0) {
      EXPECT_FLOAT_EQ(camera_->OrthographicSize(), expected);
    }
    // The first zoom would have gone on to 9.
    Seconds(1);
    EXPECT_NEAR(camera_->OrthographicSize(), expected, 1e-4f);
  }
}

TEST_F(CameraRigTest, AShakeMovesTheRigAndReturnsItToRest) {
  struct Case {
    const char* name;
    bool follow;
  };
  for (const Case& c : {Case{"standing still", false}, Case{"while following a moving target", true}}) {
    SCOPED_TRACE(c.name);
    rig_->RemoveAllFollowTargets();
    rig_->GetTransform()->SetPosition({1, 2, -10});
    Transform* target = Target({1, 2, 0});
    if (c.follow) {
      rig_->AddFollowTarget(target, {0, 1});
      DOMove(target, {4, 0, 0}, 0.5f);
    }
    const ShakePreset preset{0.5f, {0.4f, 0.2f}, 10, 90, true};
    rig_->Shake(preset);
    float farthest = 0;
    // 28 frames are 0.4375 s, so each check falls inside the half-second shake. The 0.2 s after
    // the loop then carry it past the end.
    for (int frame = 0; frame < 28; ++frame) {
      Frames(1);
      const Vec2 offset = rig_->ShakeOffset();
      ASSERT_LE(std::fabs(offset.x), preset.strength.x + 1e-5f);
      ASSERT_LE(std::fabs(offset.y), preset.strength.y + 1e-5f);
      // The limits above would also hold for a shake that never moved, so the farthest swing is
      // kept and checked as well.
      farthest = std::max(farthest, offset.Length());
      const Vec3 rest = c.follow ? target->Position() + Vec3(0, 1, -10) : Vec3(1, 2, -10);
      // The offset is added to the rest position anew each frame. If it were added to the already
      // shaken position, the rig would drift away from where it belongs.
      ASSERT_TRUE(Near(RigPosition(), {rest.x + offset.x, rest.y + offset.y, -10}));
    }
    EXPECT_GT(farthest, 0.1f);
    Seconds(0.2f);
    EXPECT_FALSE(rig_->IsShaking());
    EXPECT_EQ(rig_->ShakeOffset(), Vec2{});
    EXPECT_TRUE(Near(RigPosition(), c.follow ? Vec3(4, 1, -10) : Vec3(1, 2, -10)));
  }
}

TEST_F(CameraRigTest, AFadingShakeDiesDownTowardsItsEnd) {
  rig_->Shake({1, {1, 1}, 10, 90, true});
  // The six frames after this lie in the last tenth of the one-second shake, where fading has left
  // the least strength.
  Seconds(0.9f);
  for (int frame = 0; frame < 6; ++frame) {
    Frames(1);
    // The last swing is a tenth of the strength.
    ASSERT_LE(rig_->ShakeOffset().Length(), 0.1f + 1e-4f);
  }
}

TEST_F(CameraRigTest, AShakeThatCannotRunLeavesTheRigAtRest) {
  rig_->GetTransform()->SetPosition({3, 3, -10});
  rig_->Shake({0, {1, 1}});
  // A shake with no duration does not begin at all, so there is nothing for later frames to end.
  EXPECT_FALSE(rig_->IsShaking());
  Frames(5);
  EXPECT_TRUE(Near(RigPosition(), {3, 3, -10}));

  // Switched off mid-shake: back at rest at once, and it stays there.
  rig_->Shake(ShakePreset::Of(1, 1));
  Frames(10);
  // The rig must really be away from rest here, or the check after switching it off would prove
  // nothing.
  ASSERT_NE(rig_->ShakeOffset(), Vec2{});
  rig_->SetEnabled(false);
  // No frame runs in between, so disabling the rig must itself take the shake offset back out.
  EXPECT_TRUE(Near(RigPosition(), {3, 3, -10}));
  Frames(5);
  EXPECT_TRUE(Near(RigPosition(), {3, 3, -10}));
}

TEST_F(CameraRigTest, TheRigDrivesTheCameraItWasGivenElseTheNearestOne) {
  // The tagged camera exists in each case, so the cases before the last also show that a closer
  // camera wins over it.
  Camera* mainCamera = Make("Main")->AddComponent<Camera>();
  mainCamera->Owner()->SetTag(Camera::MainCameraTag);
  struct Case {
    const char* name;
    // Sets up the cameras around a new rig and returns the one that rig should drive.
    std::function<Camera*(GameObject& rigObject)> arrange;
  };
  const std::vector<Case> cases = {
      {"the camera set on it",
       [&](GameObject& rig) {
         Camera* other = Make("Other")->AddComponent<Camera>();
         rig.GetComponent<CameraRig>()->SetGameCamera(other);
         // Added as a rival: the camera set explicitly must win even over one on the rig's own
         // object.
         rig.AddComponent<Camera>();
         return other;
       }},
      {"a camera on the rig's own object", [](GameObject& rig) { return rig.AddComponent<Camera>(); }},
      {"a camera below the rig",
       [&](GameObject& rig) { return Make("Below", {}, rig.GetTransform())->AddComponent<Camera>(); }},
      {"else the main camera", [&](GameObject&) { return mainCamera; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rigs and cameras of earlier cases stay in the scene, and so does the fixture's untagged
    // camera. The last case must therefore find the main camera by its tag and not just take
    // whichever camera exists.
    GameObject* rigObject = Make("Rig");
    CameraRig* rig = rigObject->AddComponent<CameraRig>();
    Camera* expected = c.arrange(*rigObject);
    EXPECT_EQ(rig->GameCamera(), expected);
    // Zooms go to that camera.
    const float before = expected->OrthographicSize();
    // A zoom with no duration acts within the call, so the camera that changed can be read at
    // once.
    rig->Zoom(1, 0);
    EXPECT_FLOAT_EQ(expected->OrthographicSize(), before + 1);
  }
}

TEST_F(CameraRigTest, TheCurrentRigIsTheFirstEnabledOne) {
  CameraRig* second = Make("Second")->AddComponent<CameraRig>();
  EXPECT_EQ(CameraRig::Current(), rig_);
  rig_->SetEnabled(false);
  EXPECT_EQ(CameraRig::Current(), second);
  rig_->SetEnabled(true);
  // The order is that of enabling, not of creation: a rig switched off and on again goes behind
  // those that stayed enabled.
  EXPECT_EQ(CameraRig::Current(), second);
  second->Owner()->SetActive(false);
  EXPECT_EQ(CameraRig::Current(), rig_);
  engine_.Scenes().Destroy(rig_->Owner());
  Frames(1);
  // `second` still exists, but its object is inactive, so it does not count and no rig is left.
  EXPECT_EQ(CameraRig::Current(), nullptr);
}
