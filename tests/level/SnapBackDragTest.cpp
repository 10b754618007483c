// DragSnap and DragConstraint driven by real fingers: completion at the box or at a release
// inside it, the flight back to the full starting position, the ignored release during it,
// the delayed return and what it leaves alone, the resizing action, and the script surface.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/async/WorkScope.h"
#include "framework/EventKey.h"
#include "level/fixtures/DragLevel.h"
#include "level/mechanics/drag/DragMechanics.h"
#include "level/mechanics/snapback/SnapBackMechanics.h"
#include "level/runtime/lua/RunScript.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using framework::EventKey;

// Compares axis by axis, so a failure names the one that is off. The z matters: a flight back
// restores the toy's 2, a glide onto the goal ends at 0.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A 0.25 s glide or flight, with room to spare.
constexpr float kSnap = 0.25f;
// Covers the 0.25 s as long as a frame lasts at least 0.25 / 20 = 0.0125 s.
constexpr int kSnapFrames = 20;

// Puts a draggable toy at (0, 0, 2) and a goal at (5, 1, 3). The three depths, 2 at the start, 3
// at the goal point and 0 after a glide, let a test tell from z alone which movement took place.
class SnapBackDragTest : public ::testing::Test {
protected:
  SnapBackDragTest() {
    level.AddPoint("Goal", {5, 1, 3});
    toy = level.Toy("Toy", {0, 0, 2});
    (void)level.factory->AllowDrag("Toy", true, false, false)->Execute();
  }

  // Attaches the counters before Execute and keeps the command and its task in members, so a test
  // can query both while the drag waits. The down and up hooks are commands, the completion hook
  // is a plain callback.
  void Start(const std::shared_ptr<level::mechanics::DragSnap>& drag) {
    command = drag;
    drag->AddAnimDown(level.factory->Run([this] { ++downs; }));
    drag->AddAnimUp(level.factory->Run([this] { ++ups; }));
    drag->OnComplete([this] { ++completions; });
    run = drag->Execute();
  }
  Vec3 Position() const { return toy->Transform()->Position(); }
  bool IsDraggable() const { return toy->SceneObject()->GetComponent<level::mechanics::Draggable>() != nullptr; }
  // Picks the toy up where it is and moves the finger to `to`; one more frame lets the
  // mechanic see where the drag put it.
  void PickUpAndMoveTo(Vec2 to) {
    // Pressing exactly on the toy's position leaves no offset between finger and toy, so its x and
    // y end up equal to `to`.
    const Vec2 at = Position().xy();
    level.Down(at);
    level.Move(to);
    level.Frames(1);
  }

  // Shares its name with the namespace level. Writing level:: still reaches the namespace, because
  // the lookup of a name before :: ignores variables. Declared first, it is destroyed after the
  // toy, the command and the task.
  draglevel::Level level;
  std::shared_ptr<level::IActor> toy;
  std::shared_ptr<level::mechanics::DragSnap> command;
  engine::Task<void> run;
  int downs = 0;
  int ups = 0;
  int completions = 0;
};

TEST_F(SnapBackDragTest, AReleaseOutsideFliesBackToTheFullStartingPositionAndTheDragGoesOnWaiting) {
  // The 1 by 1 box around the goal spans x 4.5 to 5.5 and y 0.5 to 1.5: (2, 2) misses it, (5.4,
  // 1.4) lies just inside.
  Start(level.factory->DragSnap("Toy", "Goal", 1, 1, kSnap));
  PickUpAndMoveTo({2, 2});
  EXPECT_EQ(downs, 1);
  level.Up({2, 2});
  // The lock holds from the release until the toy is back at its start.
  EXPECT_TRUE(command->LockInput());
  EXPECT_EQ(ups, 1);
  level.Frames(kSnapFrames);
  ExpectNear(Position(), {0, 0, 2});
  EXPECT_FALSE(command->LockInput());
  // A miss does not end the task, so the same run takes the second try.
  EXPECT_FALSE(run.IsDone());

  // A second try into the box completes under the finger: the toy stays with it.
  PickUpAndMoveTo({5.4f, 1.4f});
  EXPECT_TRUE(command->Complete());
  level.Frames(1);
  ASSERT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(completions, 1);
  // The finger is still down after the completion, so this move shows that completing does not end
  // the drag.
  level.Move({7, 3});
  ExpectNear(Position(), {7, 3, 2});
  EXPECT_TRUE(IsDraggable()) << "the script switches the drag off when it wants";
}

TEST_F(SnapBackDragTest, AReleaseDuringTheFlightBackIsIgnoredButAPickUpStillCounts) {
  // A flight of a whole second leaves the toy still in the air after the ten frames below.
  Start(level.factory->DragSnap("Toy", "Goal", 1, 1, 1.0f));
  PickUpAndMoveTo({-3, 0});
  level.Up({-3, 0});
  ASSERT_TRUE(command->LockInput());
  level.Frames(10);
  // Read after the first release, so the later comparison sees only what the second release would
  // add.
  const int stops = level.vibration->stops;
  PickUpAndMoveTo(Position().xy());
  EXPECT_EQ(downs, 2) << "the pick-up during the flight runs the down command";
  level.Up(Position().xy());
  EXPECT_EQ(ups, 1) << "no up command for a release during the flight";
  EXPECT_EQ(level.vibration->stops, stops);
  level.Frames(60);
  // Picking the toy up in mid-flight does not change the target: it lands at the original start,
  // not where it was caught.
  ExpectNear(Position(), {0, 0, 2});
}

TEST_F(SnapBackDragTest, WaitingForTheCentreCompletesOnlyWhenAReleaseInsideTheBoxHasGlidedOntoThePoint) {
  // Sets a return delay as well, to show that waiting for the centre overrules it.
  Start(level.factory->DragSnap("Toy", "Goal", 1, 1, kSnap)->WaitToCenter()->ActiveComeBack(0.1f));
  // Off by 0.3 on both axes, within the half size of 0.5, so the toy is in the box but not on the
  // point.
  PickUpAndMoveTo({5.3f, 0.7f});
  level.Frames(3);
  EXPECT_FALSE(command->Complete()) << "reaching the box only vibrates";
  EXPECT_GT(level.vibration->weak, 0);
  level.Up({5.3f, 0.7f});
  EXPECT_EQ(level.vibration->stops, 1);
  EXPECT_FALSE(command->Complete()) << "still gliding";
  level.Frames(kSnapFrames);
  ASSERT_TRUE(run.IsCompletedSuccessfully());
  // The glide takes x and y from the goal but ends at z 0, neither the goal's 3 nor the toy's 2.
  ExpectNear(Position(), {5, 1, 0});
  level.Frames(30);
  {
    SCOPED_TRACE("no return in this mode");
    ExpectNear(Position(), {5, 1, 0});
  }
}

TEST_F(SnapBackDragTest, TheReleaseTestUsesTheBoxAsTheResizingActionLeftIt) {
  Start(level.factory->DragSnap("Toy", "Goal", 1, 1, kSnap)->WaitToCenter());
  // Only hands back an action. The box keeps its size until that action is called, which the first
  // release proves by missing.
  const auto grow = command->SetTriggerSize(4, 4);
  PickUpAndMoveTo({6.5f, 1});
  level.Up({6.5f, 1});
  level.Frames(kSnapFrames);
  {
    SCOPED_TRACE("1.5 units off is outside the 1 by 1 box");
    ExpectNear(Position(), {0, 0, 2});
  }
  // Half the width is now 2, so the same release, 1.5 from the centre, counts as inside.
  grow();
  EXPECT_EQ(command->Bounds().size, Vec3(4, 4, 0));
  // Equal to the new trigger box only through the numbers chosen: 1 plus a margin of 1.5 on both
  // sides was 4 already.
  EXPECT_EQ(command->BoundsVibration().size, Vec3(4, 4, 0)) << "the vibration box keeps its size";
  PickUpAndMoveTo({6.5f, 1});
  level.Up({6.5f, 1});
  level.Frames(kSnapFrames);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  ExpectNear(Position(), {5, 1, 0});
}

TEST_F(SnapBackDragTest, ADurationOfZeroTakesEffectAtTheNextTweenUpdate) {
  Start(level.factory->DragSnap("Toy", "Goal", 1, 1, 0)->WaitToCenter());
  PickUpAndMoveTo({-2, -2});
  level.Up({-2, -2}); // the tween made at the release first updates in the next frame
  level.Frames(1);
  ExpectNear(Position(), {0, 0, 2});
  PickUpAndMoveTo({5, 1});
  level.Up({5, 1});
  level.Frames(1);
  ExpectNear(Position(), {5, 1, 0});
  // The toy is on the point a frame earlier; the task is given one more frame to end.
  level.Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(SnapBackDragTest, TheDelayedReturnComesEvenAfterACancelButNeverToAReleasedActor) {
  struct Case {
    const char* name;
    bool cancel;  // the level completes meanwhile
    bool release; // the world lets the actor go meanwhile; its object stays, as at a reset
    bool reset;   // the level itself goes
    bool returns;
  };
  // The return outlives the command's cancel, but not the actor's place in the world or the scope
  // that the drag was started in.
  const Case cases[] = {
      {"left alone", false, false, false, true},
      {"cancelled meanwhile", true, false, false, true},
      {"actor let go meanwhile", false, true, false, false},
      {"level reset meanwhile", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A level for each case, hiding the fixture's, keeps a removed actor or an ended scope from
    // affecting the next case.
    draglevel::Level level;
    level.AddPoint("Goal", {5, 1, 3});
    auto toy = level.Toy("Toy", {0, 0, 2});
    (void)level.factory->AllowDrag("Toy", true, false, false)->Execute();
    engine::WorkScope scope("Level");
    auto drag = level.factory->DragSnap("Toy", "Goal", 1, 1, kSnap)->ActiveComeBack(0.5f);
    // Starting the drag through the scope ties its work to it, so that End can stop the pending
    // return.
    engine::Task<void> task = scope.Run([&] { return drag->Execute(); });
    level.Down({0, 0});
    level.Move({5, 1});
    level.Frames(1);
    level.Up({5, 1});
    // Without WaitToCenter, being in the box is enough, so the drag is complete before the delay
    // has run out.
    ASSERT_TRUE(drag->Complete());
    if (c.cancel) framework::EventBus::Broadcast(EventKey::LevelComplete);
    if (c.release) level.world->RemoveActor(*toy);
    if (c.reset) scope.End();
    // Has to cover the 0.5 s delay as well as the way back.
    level.Frames(50);
    if (c.returns) {
      ExpectNear(toy->Transform()->Position(), {0, 0, 2});
    } else {
      // Still at z 2: the toy lies where the finger dropped it and was never glided onto the goal.
      ExpectNear(toy->Transform()->Position(), {5, 1, 2});
    }
  }
}

TEST_F(SnapBackDragTest, CancelEndsTheWaitAndLeavesTheActorWhereTheFingerLeftIt) {
  Start(level.factory->DragSnap("Toy", "Goal", 1, 1, kSnap));
  PickUpAndMoveTo({2, 2});
  framework::EventBus::Broadcast(EventKey::CleanupTask);
  level.Frames(1);
  EXPECT_TRUE(run.IsCanceled());
  EXPECT_EQ(completions, 0);
  // This release would run the up command and start a flight if the drag were still listening.
  level.Up({2, 2});
  level.Frames(kSnapFrames);
  {
    SCOPED_TRACE("no handler is left to fly it back");
    ExpectNear(Position(), {2, 2, 2});
  }
  EXPECT_EQ(ups, 0);
  // A cancel is final for the command: running it again ends in a cancel too.
  auto again = command->Execute();
  level.Frames(1);
  EXPECT_TRUE(again.IsCanceled());
}

TEST_F(SnapBackDragTest, ItsCommandsMayNotHoldIt) {
  auto drag = level.factory->DragSnap("Toy", "Goal", 1, 1, kSnap);
  // The check looks inside containers: a sequence that holds the drag is refused just as the drag
  // itself is.
  auto around = level.factory->Sequence()->Add(drag);
  EXPECT_THROW(drag->AddAnimDown(around), std::invalid_argument);
  EXPECT_THROW(drag->AddAnimUp(drag), std::invalid_argument);
  // The refused command was not stored before the exception.
  EXPECT_EQ(drag->AnimDown(), nullptr);
  EXPECT_NO_THROW(drag->AddAnimUp(level.factory->WaitMillis(1)));
}

TEST_F(SnapBackDragTest, DragConstraintIsDoneWhileTheSelectedActorIsInTheBox) {
  auto watch = level::commands::MakeCommand<level::mechanics::DragConstraint>(level.world, "Toy", "Goal", Vec2(1, 1),
                                                                              Vec2(1, 0));
  auto task = watch->Execute();
  // The offset (1, 0) moves the centre from x 5 to 6 and the point's z is dropped, so the box
  // spans x 5.5 to 6.5 and y 0.5 to 1.5.
  EXPECT_EQ(watch->Bounds(), (level::Bounds{{6, 1, 0}, {1, 1, 0}}));
  // Stops 0.7 short of the left edge at 5.5: near enough to vibrate, not to finish.
  PickUpAndMoveTo({4.8f, 1});
  EXPECT_FALSE(watch->Done());
  EXPECT_GT(level.vibration->weak, 0) << "within 1.5 of the box";
  level.Move({6.4f, 1.2f});
  level.Frames(2);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  // The watch ends with the finger still down and does not ask for the vibration to stop.
  EXPECT_EQ(level.vibration->stops, 0);
}

TEST_F(SnapBackDragTest, AScriptBuildsItWithEveryChainMethodAndRunsTheResizingAction) {
  auto& lua = level.Lua();
  ASSERT_TRUE(level::lua::RunScript(lua, R"(
    local f = cmdFactory
    local drag = f:DragSnap("Toy", "Goal", 1, 1, 0.25)
    drag:ActiveComeBack(1.5):AddAnimDown(f:WaitMillis(1)):AddAnimUp(f:WaitMillis(1)):WaitToCenter()
    drag:OnSelect(f:WaitMillis(1))
    -- Started with the drag: a box resized before its run would be rebuilt by the run.
    f:WaitAll():Add(drag):Add(f:Run(drag:SetTriggerSize(3, 2))):Execute()
  )",
                                    "DragSnap script"));
  level.Frames(1);
  // Off the centre by 1.2 and 0.8: outside the first box with its half size of 0.5, inside the
  // resized one with 1.5 and 1.
  PickUpAndMoveTo({6.2f, 1.8f});
  level.Up({6.2f, 1.8f});
  level.Frames(kSnapFrames);
  {
    SCOPED_TRACE("the resized 3 by 2 box took the release");
    ExpectNear(Position(), {5, 1, 0});
  }
}

} // namespace
