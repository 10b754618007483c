/*
 * Runs rotation and scale commands on a level stepped frame by frame and compares transforms
 * before, during and after each run. RotateZ and ScaleTransform change the actor's own transform,
 * while Scale, ScaleX and ScaleY change its drawing, so the helper level puts each drawing on a
 * child object to tell them apart. The cancel tests broadcast an event key halfway and check the
 * run and the motion separately, because a cancelled run does not always stop its motion.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "framework/EventKey.h"
#include "level/commands/motion/MotionCommands.h"
#include "level/fixtures/LevelHarness.h"
#include "level/runtime/actors/graphics/TransformGraphic.h"
#include "support/MathExpect.h"

namespace {

using engine::LogCapture;
using engine::Vec3;
using framework::EventKey;

// Adds a default tolerance. The call inside must stay qualified, or it would pick this function
// again and never end.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  testsupport::ExpectNear(actual, expected, tolerance);
}

// Screen angle of the actor's up vector, counter-clockwise from straight up.
float ScreenAngleOfUp(const engine::Transform* transform) {
  // An up vector of (-1, 0) gives atan2(1, 0), which is 90. Results lie between -180 and 180, and
  // a half turn can come out with either sign, so tests of upside-down actors take the absolute
  // value.
  const Vec3 up = transform->Up();
  return std::atan2(-up.x, up.y) * 180.0f / 3.14159265f;
}

class RotationLevel : public levelharness::Level {
public:
  // An actor whose drawing sits on a child "Graphic" object.
  engine::Transform* AddActor(const std::string& id) {
    auto actor = std::dynamic_pointer_cast<level::SimpleActor>(world->BuildActor(id, models->ActorRepo().Get("Box")));
    engine::GameObject* graphic = scene->CreateGameObject("Graphic");
    // As a child, the drawing grows on screen with the actor while its own local scale stays put,
    // which lets the tests see which of the two a command wrote.
    graphic->GetTransform()->SetParent(actor->Transform(), false);
    actor->SetGraphic(std::make_shared<level::TransformGraphic>(graphic->GetTransform()));
    // This is the actor's transform; the drawing's comes from GraphicOf.
    return actor->Transform();
  }
  engine::Transform* GraphicOf(const std::string& id) { return world->FindActor(id)->Graphic().GraphicRoot(); }
};

class RotationTest : public ::testing::Test {
protected:
  RotationLevel level;
};

TEST_F(RotationTest, TurnsByTheAngleOnTopOfTheCurrentRotation) {
  engine::Transform* cat = level.AddActor("Cat");
  // Starting at 30 tells a relative turn from an absolute one: 30 + 90 gives 120, not 90.
  cat->SetEulerAngles({0, 0, 30});
  auto run = level.factory->RotateZ("Cat", 90, 0.5f)->Execute();
  EXPECT_FALSE(run.IsDone());
  level.Frames(40);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_NEAR(ScreenAngleOfUp(cat), 120, 1e-2f);
}

TEST_F(RotationTest, FullTurnsGoAllTheWayRound) {
  engine::Transform* cat = level.AddActor("Cat");
  // With linear easing, half the time is half the angle, so the values on the way can be computed.
  engine::TweenManager::SetDefaultEase(engine::Ease::Linear);
  auto run = level.factory->RotateZ("Cat", 360, 1)->Execute();
  // A full turn ends where it began, so the end alone would not show any movement. 30 of 60 frames
  // is the half turn.
  level.Frames(30);
  EXPECT_NEAR(std::abs(ScreenAngleOfUp(cat)), 180, 2) << "half way is upside down";
  level.Frames(40);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  ExpectNear(cat->Up(), {0, 1, 0});
  ExpectNear(cat->Right(), {1, 0, 0});

  auto twice = level.factory->RotateZ("Cat", 720, 1)->Execute();
  // 720 degrees over 60 frames is 12 per frame, so 15 frames reach 180. The tolerance of 3 is less
  // than one frame's turn.
  level.Frames(15);
  EXPECT_NEAR(std::abs(ScreenAngleOfUp(cat)), 180, 3) << "a quarter of two turns";
  level.Frames(60);
  EXPECT_TRUE(twice.IsCompletedSuccessfully());
  ExpectNear(cat->Up(), {0, 1, 0});
}

TEST_F(RotationTest, FacingLeftAndRightTurnOppositeWaysOnScreen) {
  engine::Transform* left = level.AddActor("Left");
  engine::Transform* right = level.AddActor("Right");
  // The facing has to be set before the turn starts. Both actors then get the same +90, and the
  // facing alone decides which way it shows on screen.
  auto faceLeft = level.factory->FaceTo("Left", "left")->Execute();
  auto faceRight = level.factory->FaceTo("Right", "right")->Execute();
  auto turnLeft = level.factory->RotateZ("Left", 90, 0.25f)->Execute();
  auto turnRight = level.factory->RotateZ("Right", 90, 0.25f)->Execute();
  level.Frames(30);
  EXPECT_TRUE(turnLeft.IsCompletedSuccessfully());
  EXPECT_TRUE(turnRight.IsCompletedSuccessfully());
  EXPECT_NEAR(ScreenAngleOfUp(left), 90, 1e-2f);
  EXPECT_NEAR(ScreenAngleOfUp(right), -90, 1e-2f);
}

TEST_F(RotationTest, ZeroDurationFinishesOnTheSecondFrame) {
  engine::Transform* cat = level.AddActor("Cat");
  auto run = level.factory->RotateZ("Cat", 45, 0)->Execute();
  // The first frame writes the final angle and the run completes in the next, so code waiting on
  // it resumes a frame after the actor has arrived.
  level.Frames(1);
  EXPECT_NEAR(ScreenAngleOfUp(cat), 45, 1e-2f);
  EXPECT_FALSE(run.IsDone());
  level.Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(RotationTest, MissingActorFails) {
  LogCapture log;
  auto run = level.factory->RotateZ("Nobody", 45, 1)->Execute();
  EXPECT_TRUE(run.IsFaulted());
  EXPECT_TRUE(log.Contains("Actor id not found: Nobody"));
}

class RotationCancelTest : public ::testing::TestWithParam<const char*> {
protected:
  RotationLevel level;
};

// Runs once for each event key listed below. The second tween shows that the broadcast ends the
// command's own motion and not every tween in the engine.
TEST_P(RotationCancelTest, StopsWhereItIsAndLeavesOtherTweensRunning) {
  engine::TweenManager::SetDefaultEase(engine::Ease::Linear);
  engine::Transform* cat = level.AddActor("Cat");
  engine::Transform* box = level.AddActor("Box");
  auto rotate = level.factory->RotateZ("Cat", 90, 1);
  auto run = rotate->Execute();
  // Another command's tween (a plain engine tween, untouched by any cancel).
  auto other = engine::DOMove(box, {5, 0, 0}, 1).SetEase(engine::Ease::Linear);
  level.Frames(30);
  framework::EventBus::Broadcast(GetParam());
  // Read straight after the broadcast, with no frame in between. The exact comparison further down
  // therefore also rules out one last step on the way out.
  const float reached = ScreenAngleOfUp(cat);
  EXPECT_NEAR(reached, 45, 2);
  level.Frames(1);
  EXPECT_TRUE(run.IsCanceled());
  level.Frames(40);
  EXPECT_EQ(ScreenAngleOfUp(cat), reached);
  ExpectNear(box->Position(), {5, 0, 0});

  // A later run turns, but ends at once as cancelled.
  auto again = rotate->Execute();
  EXPECT_TRUE(again.IsCanceled());
}

INSTANTIATE_TEST_SUITE_P(Keys, RotationCancelTest,
                         ::testing::Values(EventKey::LevelComplete, EventKey::CleanupTask, EventKey::ExitScene));

class ScaleTest : public ::testing::Test {
protected:
  RotationLevel level;
};

TEST_F(ScaleTest, ScaleGrowsTheDrawingOnly) {
  engine::Transform* cat = level.AddActor("Cat");
  engine::Transform* drawing = level.GraphicOf("Cat");
  auto run = level.factory->Scale("Cat", 0, 1, 0.5f)->Execute();
  // Execute itself writes the start scale, before any frame has passed, so the drawing never shows
  // its old size first.
  ExpectNear(drawing->LocalScale(), {0, 0, 0});
  level.Frames(15);
  ExpectNear(drawing->LocalScale(), {0.5f, 0.5f, 0.5f}, 0.05f);
  level.Frames(20);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  ExpectNear(drawing->LocalScale(), {1, 1, 1});
  // The actor keeps its scale of 1, so its other children would not grow along.
  ExpectNear(cat->LocalScale(), {1, 1, 1});
}

TEST_F(ScaleTest, ScaleTransformGrowsTheWholeObject) {
  engine::Transform* cat = level.AddActor("Cat");
  auto run = level.factory->ScaleTransform("Cat", 0, 2, 0.5f)->Execute();
  ExpectNear(cat->LocalScale(), {0, 0, 0});
  level.Frames(35);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  ExpectNear(cat->LocalScale(), {2, 2, 2});
  // The drawing looks twice as large through its parent, but its own local scale is untouched.
  ExpectNear(level.GraphicOf("Cat")->LocalScale(), {1, 1, 1});
}

TEST_F(ScaleTest, SingleAxisScalesLeaveTheOtherAxes) {
  level.AddActor("Cat");
  engine::Transform* drawing = level.GraphicOf("Cat");
  // Distinct values on y and z would reveal a command that wrote all three axes.
  drawing->SetLocalScale({1, 3, 4});
  auto flip = level.factory->ScaleX("Cat", 1, -1, 0.25f)->Execute();
  level.Frames(20);
  EXPECT_TRUE(flip.IsCompletedSuccessfully());
  ExpectNear(drawing->LocalScale(), {-1, 3, 4}); // a mirror, not clamped

  // With a duration of 0 the start value is still written: y is 0 when Execute returns and 2 by
  // the time the run completes on the second frame.
  auto tall = level.factory->ScaleY("Cat", 0, 2, 0)->Execute();
  ExpectNear(drawing->LocalScale(), {-1, 0, 4});
  level.Frames(1);
  EXPECT_FALSE(tall.IsDone());
  level.Frames(1);
  EXPECT_TRUE(tall.IsCompletedSuccessfully());
  ExpectNear(drawing->LocalScale(), {-1, 2, 4});
}

TEST_F(ScaleTest, RunningAgainJumpsBackToTheStartScale) {
  level.AddActor("Cat");
  engine::Transform* drawing = level.GraphicOf("Cat");
  auto command = level.factory->Scale("Cat", 0.5f, 1, 0.1f);
  auto first = command->Execute();
  level.Frames(10);
  EXPECT_TRUE(first.IsCompletedSuccessfully());
  auto second = command->Execute();
  // The start scale belongs to the command and is not read from the drawing, which stood at 1
  // after the first run.
  ExpectNear(drawing->LocalScale(), {0.5f, 0.5f, 0.5f});
  level.Frames(10);
  EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(ScaleTest, MissingActorFailsBeforeAnythingChanges) {
  LogCapture log;
  for (auto command : std::vector<std::shared_ptr<level::commands::BaseCommand>>{
           level.factory->Scale("Nobody", 0, 1, 1), level.factory->ScaleTransform("Nobody", 0, 1, 1),
           level.factory->ScaleX("Nobody", 0, 1, 1), level.factory->ScaleY("Nobody", 0, 1, 1)}) {
    // Without this, the message from the previous command would satisfy the check for the next
    // one.
    log.Clear();
    auto run = command->Execute();
    EXPECT_TRUE(run.IsFaulted()) << command->TypeName();
    EXPECT_TRUE(log.Contains("Actor id not found: Nobody")) << command->TypeName();
    (void)run.Exception();
  }
}

class ScaleCancelTest : public ::testing::TestWithParam<const char*> {
protected:
  RotationLevel level;
};

// All four runs end as cancelled, but the motion differs: Scale's tween carries on to its end
// value while the other three stop where they are.
TEST_P(ScaleCancelTest, ScaleRunsOnWhileTheOthersFreeze) {
  level.AddActor("A");
  level.AddActor("T");
  level.AddActor("X");
  level.AddActor("Y");
  engine::Transform* whole = level.world->FindActor("T")->Transform();
  auto scale = level.factory->Scale("A", 0, 1, 1)->Execute();
  auto transform = level.factory->ScaleTransform("T", 0, 1, 1)->Execute();
  auto x = level.factory->ScaleX("X", 0, 1, 1)->Execute();
  auto y = level.factory->ScaleY("Y", 0, 1, 1)->Execute();
  level.Frames(30);
  framework::EventBus::Broadcast(GetParam());
  level.Frames(1);
  for (const auto* run : {&scale, &transform, &x, &y})
    EXPECT_TRUE(run->IsCanceled());
  // Taken one frame after the broadcast and compared exactly 60 frames later, so even a tiny
  // further step would fail.
  const float frozen = whole->LocalScale().x;
  EXPECT_NEAR(frozen, 0.5f, 0.05f);
  const float frozenX = level.GraphicOf("X")->LocalScale().x;
  const float frozenY = level.GraphicOf("Y")->LocalScale().y;
  level.Frames(60);
  // 91 frames have passed since the start, more than the 60 that the scale needs, so the drawing
  // has reached its full size.
  ExpectNear(level.GraphicOf("A")->LocalScale(), {1, 1, 1});
  EXPECT_EQ(whole->LocalScale().x, frozen);
  EXPECT_EQ(level.GraphicOf("X")->LocalScale().x, frozenX);
  EXPECT_EQ(level.GraphicOf("Y")->LocalScale().y, frozenY);
}

INSTANTIATE_TEST_SUITE_P(Keys, ScaleCancelTest,
                         ::testing::Values(EventKey::LevelComplete, EventKey::CleanupTask, EventKey::ExitScene));

// The five steps take about 6 frames each, so 60 leave room for the changeovers. The order
// matters: Scale writes all axes of the drawing, then ScaleX and ScaleY replace x and y, leaving z
// at 2. ScaleTransform works on the actor and gives the separate 3.
TEST_F(ScaleTest, ScriptBuildsRotationAndScale) {
  engine::Transform* cat = level.AddActor("Cat");
  auto& env = level.Lua();
  env.DoString(R"(
    local seq = cmdFactory:Sequence()
    seq:Add(cmdFactory:RotateZ("Cat", 180, 0.1))
    seq:Add(cmdFactory:Scale("Cat", 0, 2, 0.1))
    seq:Add(cmdFactory:ScaleTransform("Cat", 1, 3, 0.1))
    seq:Add(cmdFactory:ScaleX("Cat", 2, -2, 0.1))
    seq:Add(cmdFactory:ScaleY("Cat", 2, 4, 0.1))
    seq:Execute()
  )",
               "Motion Script");
  level.Frames(60);
  EXPECT_NEAR(std::abs(ScreenAngleOfUp(cat)), 180, 1e-2f);
  ExpectNear(cat->LocalScale(), {3, 3, 3});
  ExpectNear(level.GraphicOf("Cat")->LocalScale(), {-2, 4, 2});
}

} // namespace
