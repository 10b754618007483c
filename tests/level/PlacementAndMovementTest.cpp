/*
 * Tests the level commands that place, parent, turn and move actors. Each test sets up named
 * points and actors on a MotionLevel, gets a command from the factory, calls Execute, and then
 * checks both the returned run and the actor's transform. Placement is checked straight after
 * Execute, while movement needs level.Frames to advance the tween before the run can finish. The
 * order of the calls matters, because SetPosition looks its point up when it is built, not when it
 * runs. Later tests drive the same commands from a Lua script and check the hand hint sequence,
 * both built and executed.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "framework/EventKey.h"
#include "level/commands/motion/MotionCommands.h"
#include "level/fixtures/LevelHarness.h"
#include "support/MathExpect.h"

namespace {

using engine::LogCapture;
using engine::Vec3;
using framework::EventKey;

using testsupport::ExpectNear;

// A level with a layout object holding named points, and plain actors registered in it.
class MotionLevel : public levelharness::Level {
public:
  // Builds the branch garden/Points under the level root. The names matter: a test below finds a
  // point again through the path "garden/Points/Moved".
  explicit MotionLevel(const std::string& sheetJson = levelharness::kSheet) : Level(sheetJson) {
    engine::GameObject* layout = scene->CreateGameObject("garden");
    layout->GetTransform()->SetParent(Root(), false);
    engine::GameObject* points = scene->CreateGameObject("Points");
    points->GetTransform()->SetParent(layout->GetTransform(), false);
    points_ = points->GetTransform();
  }

  // A point has to exist before the command that names it is built, since SetPosition keeps
  // whatever it found at that moment.
  void AddPoint(const std::string& name, Vec3 position) {
    engine::GameObject* point = scene->CreateGameObject(name);
    point->GetTransform()->SetParent(points_, false);
    point->GetTransform()->SetPosition(position);
  }

  // Every actor is built from the "Box" entry, whatever its id, so ids must differ between actors
  // but need no entry of their own. The returned pointer does not own the transform; tests use it
  // while the level is alive.
  engine::Transform* AddActor(const std::string& id, Vec3 position = {}) {
    auto actor = world->BuildActor(id, models->ActorRepo().Get("Box"));
    actor->Transform()->SetPosition(position);
    return actor->Transform();
  }

private:
  // Set once in the constructor and used as the parent of each point that AddPoint creates.
  engine::Transform* points_ = nullptr;
};

// Reduces the facing to exactly 0 or 180, so that tests can compare it with EXPECT_EQ. A tilt
// about Z alone does not disturb it below a quarter turn: at 30 degrees Right().x is about 0.87,
// which still reads as 0.
float Yaw(const engine::Transform* transform) {
  // Right() is world -x exactly when the actor is turned to face right.
  return transform->Right().x < 0 ? 180.0f : 0.0f;
}

class PlacementTest : public ::testing::Test {
protected:
  MotionLevel level;
};

TEST_F(PlacementTest, SetPositionPlacesOnThePointPlusTheOffsetAtOnce) {
  level.AddPoint("Spot", {2, 3, 0});
  engine::Transform* cat = level.AddActor("Cat");
  // The point (2, 3, 0) plus the offset (1, 0, 0) gives (3, 3, 0).
  auto command = level.factory->SetPosition("Cat", "Spot", 1, 0, 0);
  auto run = command->Execute();
  EXPECT_TRUE(run.IsCompletedSuccessfully()) << "no frame passes";
  ExpectNear(cat->Position(), {3, 3, 0});
}

TEST_F(PlacementTest, SetPositionResolvesThePointWhenBuilt) {
  engine::Transform* cat = level.AddActor("Cat");
  LogCapture log;
  // The point "Later" does not exist yet. The command is still built and still runs successfully,
  // with zero standing in for the point, so the cat ends at (0, 1, 0). A lookup at Execute would
  // have given (5, 6, 0).
  auto early = level.factory->SetPosition("Cat", "Later", 0, 1, 0);
  EXPECT_TRUE(log.Contains("Later")) << "the missing point is logged when the command is built";
  level.AddPoint("Later", {5, 5, 0});
  auto run = early->Execute();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  ExpectNear(cat->Position(), {0, 1, 0}); // the null point plus the offset, for good

  level.AddPoint("Moved", {1, 1, 0});
  auto fixed = level.factory->SetPosition("Cat", "Moved", 0, 0, 0);
  // Moving the point after the command is built changes nothing: the position was copied at build
  // time, so the cat goes to (1, 1, 0) and not to (9, 9, 0).
  level.view->Root()->Find("garden/Points/Moved")->SetPosition({9, 9, 0});
  auto again = fixed->Execute();
  ExpectNear(cat->Position(), {1, 1, 0});
}

TEST_F(PlacementTest, MissingActorFailsAfterTheLogLine) {
  LogCapture log;
  // The failure is carried by the returned run, so the caller has to look at it. The point "Spot"
  // is missing here too, but a missing point alone does not fault a run, as the test above shows;
  // the missing actor does.
  auto run = level.factory->SetPosition("Nobody", "Spot", 0, 0, 0)->Execute();
  EXPECT_TRUE(run.IsFaulted());
  EXPECT_TRUE(log.Contains("Actor id not found: Nobody"));
}

TEST_F(PlacementTest, SetPosScreenCenterIgnoresTheCameraDepth) {
  // The actor starts at z 7 and the camera sits at z -10, so a depth that was left alone or taken
  // from the camera would both differ from the expected 0.
  engine::Transform* cat = level.AddActor("Cat", {7, 7, 7});
  level.camera->GetTransform()->SetPosition({4, -2, -10});
  auto run = level.factory->SetPosScreenCenter("Cat")->Execute();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  const Vec3 expected = level.camera->ScreenToWorldPoint(
      {static_cast<float>(engine::Screen::Width() / 2), static_cast<float>(engine::Screen::Height() / 2), 1});
  ExpectNear(cat->Position(), {expected.x, expected.y, 0});
}

TEST_F(PlacementTest, SetPosScreenCenterHalvesThePixelSizeAsIntegers) {
  // The old renderer is destroyed first. With the assignment alone, the new renderer would be
  // constructed while the old one still existed.
  level.renderer.reset();
  // Both sizes are odd, so integer halving drops half a pixel: 1081 / 2 is 540 and 241 / 2 is 120.
  level.renderer =
      std::make_unique<engine::Renderer>(level.engine, std::make_unique<engine::NullRenderBackend>(1081, 241));
  ASSERT_EQ(engine::Screen::Width(), 1081);
  engine::Transform* cat = level.AddActor("Cat");
  auto run = level.factory->SetPosScreenCenter("Cat")->Execute();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  const Vec3 whole = level.camera->ScreenToWorldPoint({540, 120, 1});
  const Vec3 exact = level.camera->ScreenToWorldPoint({540.5f, 120.5f, 1});
  // Guards the check that follows: half a pixel must make a difference of more than 0.01 in the
  // world, or the tolerance of 1e-5 could not tell integer halving from exact halving.
  ASSERT_GT(std::abs(whole.x - exact.x), 0.01f);
  ExpectNear(cat->Position(), {whole.x, whole.y, 0}, 1e-5f);
}

TEST_F(PlacementTest, SetPosScreenCenterWithoutACameraFails) {
  // A second world on the same view, with a null camera. The command is made directly on it, since
  // it has to run against this world. "Cat" is built here as well, so that a missing actor cannot
  // be the cause of the failure.
  auto world = std::make_shared<level::World>(*level.view, level.actorFactory, nullptr);
  world->BuildActor("Cat", level.models->ActorRepo().Get("Box"));
  auto run = level::commands::MakeCommand<level::commands::SetPosScreenCenter>(world, "Cat")->Execute();
  EXPECT_TRUE(run.IsFaulted());
}

TEST_F(PlacementTest, SetParentKeepsTheWorldPose) {
  engine::Transform* child = level.AddActor("Cat", {1, 2, 0});
  engine::Transform* parent = level.AddActor("Box", {5, 5, 0});
  // The scaled parent makes a kept local pose visible. Keeping local values would put the child at
  // 5 + 2 * 1 = 7 and 5 + 2 * 2 = 9 with a scale of 2. Keeping the world pose leaves it at (1, 2,
  // 0) with a scale of 1.
  parent->SetLocalScale({2, 2, 2});
  auto run = level.factory->SetParent("Cat", "Box")->Execute();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(child->Parent(), parent);
  ExpectNear(child->Position(), {1, 2, 0});
  ExpectNear(child->LossyScale(), {1, 1, 1});
}

TEST_F(PlacementTest, SetParentLooksUpBothIdsBeforeFailing) {
  LogCapture log;
  // Neither actor exists. Both log lines are required, so the second lookup must not be skipped
  // when the first one fails.
  auto run = level.factory->SetParent("Kid", "Mum")->Execute();
  EXPECT_TRUE(run.IsFaulted());
  EXPECT_TRUE(log.Contains("Actor id not found: Kid"));
  EXPECT_TRUE(log.Contains("Actor id not found: Mum"));
}

// The direction is checked when the command is built, which is why the log is read before Execute.
// Matching is case sensitive: "Left" is logged as incorrect just like "up". An incorrect direction
// does not fail the run; it leaves the actor facing left, with yaw 0.
TEST_F(PlacementTest, FaceToTurnsAboutYAndReplacesEarlierRotation) {
  struct Case {
    std::string text;
    float yaw;
    bool logged;
  };
  for (const Case& c :
       {Case{"left", 0, false}, Case{"right", 180, false}, Case{"Left", 0, true}, Case{"up", 0, true}}) {
    SCOPED_TRACE(c.text);
    engine::Transform* cat = level.AddActor("Cat" + c.text);
    // A starting tilt about Z shows that the whole rotation is replaced. If only Y were changed,
    // Up() would not come back to (0, 1, 0).
    cat->SetEulerAngles({0, 0, 45});
    LogCapture log;
    auto command = level.factory->FaceTo("Cat" + c.text, c.text);
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Incorrect direction. Only use left or right: " + c.text),
              c.logged);
    auto run = command->Execute();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(Yaw(cat), c.yaw);
    ExpectNear(cat->Up(), {0, 1, 0}); // the Z turn is gone
  }
}

class MovementTest : public ::testing::Test {
protected:
  // B lies to the left of A, and Top is straight above A, which gives a travel with no horizontal
  // part.
  MovementTest() {
    level.AddPoint("A", {4, 0, 0});
    level.AddPoint("B", {0, 0, 0});
    level.AddPoint("Top", {4, 5, 0});
  }
  MotionLevel level;
};

TEST_F(MovementTest, MoveToPointJumpsToTheStartAndArrivesOnALaterFrame) {
  // The start at (9, 9, 9) lies on neither point, so reaching (4, 0, 0) before any frame shows
  // that Execute itself makes the jump.
  engine::Transform* cat = level.AddActor("Cat", {9, 9, 9});
  auto command = level.factory->MoveToPoint("Cat", "A", "B", 0.5f);
  auto run = command->Execute();
  ExpectNear(cat->Position(), {4, 0, 0});
  EXPECT_FALSE(run.IsDone());
  // Fifteen frames at 60 a second are a quarter of a second, half of the 0.5 s move, so x is
  // halfway from 4 to 0. The 20 frames after that go past the 30 the move needs, which leaves room
  // for the run to finish.
  level.Frames(15);
  EXPECT_NEAR(cat->Position().x, 2, 0.1f) << "linear by default";
  level.Frames(20);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  ExpectNear(cat->Position(), {0, 0, 0});
}

// Even with no duration the move is spread out: Execute jumps to A, the first frame reaches B, and
// the second completes the run. Code that waits for the run therefore needs two frames.
TEST_F(MovementTest, MoveToPointWithZeroDurationFinishesTheFrameAfterArriving) {
  engine::Transform* cat = level.AddActor("Cat");
  auto command = level.factory->MoveToPoint("Cat", "A", "B", 0);
  auto run = command->Execute();
  ExpectNear(cat->Position(), {4, 0, 0});
  level.Frames(1);
  ExpectNear(cat->Position(), {0, 0, 0});
  EXPECT_FALSE(run.IsDone());
  level.Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(MovementTest, MoveToPointEaseNamesAreExact) {
  struct Case {
    std::string ease;
    bool linear;
  };
  // A name that is not matched exactly falls back to linear without failing the run, and so does
  // an empty one. "outQuad" differs from "OutQuad" in a single letter and already gives the linear
  // result.
  for (const Case& c : {Case{"OutQuad", false}, Case{"outQuad", true}, Case{"Linear", true}, Case{"", true}}) {
    SCOPED_TRACE(c.ease);
    engine::Transform* cat = level.AddActor("Cat" + c.ease);
    auto run = level.factory->MoveToPoint("Cat" + c.ease, "B", "A", 1, c.ease)->Execute();
    level.Frames(30);
    // Out-quad is at three quarters of the way at half the time.
    EXPECT_NEAR(cat->Position().x, c.linear ? 2.0f : 3.0f, 0.15f);
    level.Frames(40);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
  }
}

TEST_F(MovementTest, FaceTargetTurnsTowardTheTravel) {
  struct Case {
    std::string from, to;
    float yaw;
  };
  // A to Top has no horizontal travel and still expects 180, so a purely vertical move turns the
  // actor to the right.
  for (const Case& c : {Case{"A", "B", 0}, Case{"B", "A", 180}, Case{"A", "Top", 180}}) {
    SCOPED_TRACE(c.from + "->" + c.to);
    engine::Transform* cat = level.AddActor("Cat" + c.from + c.to);
    cat->SetEulerAngles({0, 0, 30});
    auto command = level.factory->MoveToPoint("Cat" + c.from + c.to, c.from, c.to, 1);
    // The chain method returns the same command and just records the wish to turn. The turn
    // happens inside Execute, which is why the yaw is checked again without stepping a frame.
    auto chained = command->FaceTarget();
    EXPECT_EQ(chained.get(), command.get());
    EXPECT_EQ(Yaw(cat), 0) << "nothing is computed by the chain method";
    auto run = command->Execute();
    EXPECT_EQ(Yaw(cat), c.yaw) << "turned before it moves";
  }
}

TEST_F(MovementTest, MoveToActorReadsTheTargetOnceAndFacesItOnlyWhenAsked) {
  engine::Transform* cat = level.AddActor("Cat", {4, 0, 0});
  engine::Transform* box = level.AddActor("Box", {0, 0, 0});
  // Box lies to the left, so facing it would give 0. Starting at 180 makes an unwanted turn
  // visible.
  cat->SetEulerAngles({0, 180, 0});
  auto plain = level.factory->MoveToActor("Cat", "Box", 0.5f, 1, 2);
  auto run = plain->Execute();
  // The goal was fixed at Execute as (0, 0, 0) plus the offset (1, 2). Had the box been followed,
  // the cat would end at (-9, -8, 0).
  box->SetPosition({-10, -10, 0}); // not followed
  level.Frames(40);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  ExpectNear(cat->Position(), {1, 2, 0});
  EXPECT_EQ(Yaw(cat), 180) << "the rotation is left alone without FaceTarget";

  // A new command reads the box where it is now, at (-10, -10, 0). The cat stands at (1, 2, 0), so
  // the travel is to the left and the yaw changes from 180 to 0.
  auto facing = level.factory->MoveToActor("Cat", "Box", 0.5f, 0, 0);
  facing->FaceTarget();
  auto second = facing->Execute();
  EXPECT_EQ(Yaw(cat), 0) << "the target is to the left";
  level.Frames(40);
  EXPECT_TRUE(second.IsCompletedSuccessfully());
  ExpectNear(cat->Position(), {-10, -10, 0});
}

TEST_F(MovementTest, MoveToActorWithAMissingTargetFails) {
  level.AddActor("Cat");
  LogCapture log;
  // The moving actor exists, so the fault comes from the missing target.
  auto run = level.factory->MoveToActor("Cat", "Nobody", 1, 0, 0)->Execute();
  EXPECT_TRUE(run.IsFaulted());
  EXPECT_TRUE(log.Contains("Actor id not found: Nobody"));
}

// Runs its tests once for each event key in the suite below, because every one of those events has
// to cancel a movement.
class MovementCancelTest : public ::testing::TestWithParam<const char*> {
protected:
  MovementCancelTest() {
    level.AddPoint("A", {4, 0, 0});
    level.AddPoint("B", {0, 0, 0});
  }
  MotionLevel level;
};

TEST_P(MovementCancelTest, MoveToActorStopsHalfWay) {
  engine::Transform* cat = level.AddActor("Cat", {4, 0, 0});
  level.AddActor("Box", {0, 0, 0});
  auto run = level.factory->MoveToActor("Cat", "Box", 1, 0, 0)->Execute();
  level.Frames(30);
  framework::EventBus::Broadcast(GetParam());
  // Read after the broadcast and before the next frame. The exact comparison at the end therefore
  // also shows that the frame in which the run becomes cancelled moves the actor no further.
  const float halfWay = cat->Position().x;
  EXPECT_NEAR(halfWay, 2, 0.15f);
  level.Frames(1);
  EXPECT_TRUE(run.IsCanceled());
  level.Frames(60);
  EXPECT_EQ(cat->Position().x, halfWay);
}

// Differs from MoveToActor on purpose of the checks: the cancel ends the run, but the tween is
// left going and still brings the actor to B.
TEST_P(MovementCancelTest, MoveToPointStillArrives) {
  engine::Transform* cat = level.AddActor("Cat");
  auto command = level.factory->MoveToPoint("Cat", "A", "B", 1);
  auto run = command->Execute();
  level.Frames(30);
  framework::EventBus::Broadcast(GetParam());
  level.Frames(1);
  EXPECT_TRUE(run.IsCanceled());
  level.Frames(60);
  ExpectNear(cat->Position(), {0, 0, 0});

  // Once cancelled, a new run still jumps to the start and starts its tween, then ends.
  auto again = command->Execute();
  // The cancel stays with the command, so the second run is already cancelled when Execute
  // returns, without a frame. Its tween nevertheless starts from A and reaches B within the 70
  // frames, since one second takes 60.
  EXPECT_TRUE(again.IsCanceled());
  ExpectNear(cat->Position(), {4, 0, 0});
  level.Frames(70);
  ExpectNear(cat->Position(), {0, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(Keys, MovementCancelTest,
                         ::testing::Values(EventKey::LevelComplete, EventKey::CleanupTask, EventKey::ExitScene));

TEST_F(MovementTest, ScriptBuildsPlacementAndMovement) {
  engine::Transform* cat = level.AddActor("Cat");
  level.AddActor("Box", {-3, 0, 0});
  // Point and actor names used by the script must exist before it runs. The yaw goes to 180 with
  // "right", to 0 on the way from A to B, stays there on the way back, which has no FaceTarget,
  // and is 0 again for the leftward move to Box. The end is Box at (-3, 0, 0) plus the offset (0,
  // 1).
  auto& env = level.Lua();
  LogCapture log;
  env.DoString(R"(
    local seq = cmdFactory:Sequence()
    seq:Add(cmdFactory:SetPosition("Cat", "A", 0, 1, 0))
    seq:Add(cmdFactory:FaceTo("Cat", "right"))
    seq:Add(cmdFactory:MoveToPoint("Cat", "A", "B", 0.25, "InQuad"):FaceTarget())
    seq:Add(cmdFactory:MoveToPoint("Cat", "B", "A", 0.25))
    seq:Add(cmdFactory:MoveToActor("Cat", "Box", 0.25, 0, 1):FaceTarget())
    seq:Execute()
  )",
               "Motion Script");
  // Leaving out the first letter matches both "Error" and "error".
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "rror")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  // Three moves of 0.25 s take about 45 frames; the rest covers the frames on which each run
  // finishes.
  level.Frames(60);
  ExpectNear(cat->Position(), {-3, 1, 0});
  EXPECT_EQ(Yaw(cat), 0);
}

class HandHintTest : public ::testing::Test {
protected:
  // Adds a "Tutorial" row in front of the "Box" row; the trailing comma keeps the list valid. The
  // search text has to match the sheet exactly, because insert throws std::out_of_range if find
  // comes back with npos.
  static std::string SheetWithTutorial() {
    std::string sheet = levelharness::kSheet;
    const std::string row = R"({"Id": "Box", "BuilderType": "Raw")";
    sheet.insert(sheet.find(row),
                 R"({"Id": "Tutorial", "BuilderType": "Raw", "ResourcePath": "", "IconPath": "", "Tags": ""},)");
    return sheet;
  }
  // The function runs while the fixture is still being constructed, so it must not depend on the
  // fixture's members; being static ensures that.
  MotionLevel level{SheetWithTutorial()};
};

TEST_F(HandHintTest, BuildsTheHintSequenceUnexecuted) {
  level.AddPoint("root", {1, 2, 0});
  auto hint = level.factory->ShowHandHint();
  auto sequence = std::dynamic_pointer_cast<level::commands::AutoCancelSequence>(hint);
  ASSERT_NE(sequence, nullptr);
  // The order of the four children is part of what is checked: the actor is created first, and the
  // later steps work on it.
  ASSERT_EQ(sequence->Commands().size(), 4u);
  EXPECT_EQ(sequence->Commands()[0]->TypeName(), "CreateActor");
  auto place = std::dynamic_pointer_cast<level::commands::SetPosition>(sequence->Commands()[1]);
  ASSERT_NE(place, nullptr);
  ExpectNear(place->Position(), {1, 2, 0}); // "root" is read when the hint is built
  EXPECT_EQ(sequence->Commands()[2]->TypeName(), "SetSortingOrder");
  auto anim = std::dynamic_pointer_cast<level::commands::PlayAnim>(sequence->Commands()[3]);
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->AnimName(), "L1_Tut"); // from the script "Level1"
  // Building the hint creates no actor; that happens once the sequence is executed.
  EXPECT_FALSE(level.world->HasActor("Hint"));

  auto run = hint->Execute();
  level.Frames(5);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  ASSERT_TRUE(level.world->HasActor("Hint"));
  ExpectNear(level.world->FindActor("Hint")->Transform()->Position(), {1, 2, 0});
}

TEST_F(HandHintTest, ABroadcastBeforeItRunsDoesNotStopIt) {
  level.AddPoint("root", {0, 0, 0});
  auto hint = level.factory->ShowHandHint();
  // Sent after the hint is built but before Execute, so the cancel arrives while no child is
  // running.
  framework::EventBus::Broadcast(EventKey::LevelComplete);
  auto run = hint->Execute();
  level.Frames(5);
  // The sequence passes the cancel on; only its waiting child would notice, and PlayAnim
  // ignores it, so the hint still shows.
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_TRUE(level.world->HasActor("Hint"));
}

TEST_F(HandHintTest, ScriptsCanAskForTheHint) {
  // The point has to be there before the script runs, since ShowHandHint reads "root" while it
  // builds the sequence.
  level.AddPoint("root", {3, 0, 0});
  auto& env = level.Lua();
  env.DoString("cmdFactory:ShowHandHint():Execute()", "Hint Script");
  level.Frames(5);
  ASSERT_TRUE(level.world->HasActor("Hint"));
  ExpectNear(level.world->FindActor("Hint")->Transform()->Position(), {3, 0, 0});
}

} // namespace
