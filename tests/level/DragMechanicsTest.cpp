// Drag and Scan driven by real fingers: arrival under the finger, completion by release near
// the box, the snap, the true mask, the pulses, cancel and the failures.
#include "level/mechanics/drag/DragMechanics.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "framework/EventKey.h"
#include "level/fixtures/DragLevel.h"
#include "support/MathExpect.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using framework::EventKey;

using testsupport::ExpectNear;

// Long enough for the 0.15 s snap.
constexpr int kSnapFrames = 12;

// Sets up a draggable toy at the origin and a goal point at x 5, then follows one drag command
// from pick-up to its end. Start hooks the command's completion and runs it, PickUpAndMove plays
// the gesture, and the kept task, counter and command show how far it got. A drag can end by
// entering the goal box under the finger or by a release in the wider vibration box, and both lead
// to a snap that needs further frames. Tests that loop over cases build their own level where
// state from one case would disturb the next.
class DragTest : public ::testing::Test {
protected:
  DragTest() {
    level.AddPoint("Goal", {5, 0, 0});
    toy = level.Toy("Toy", {0, 0, 0});
    (void)level.factory->AllowDrag("Toy", true, false, false)->Execute();
  }

  // Runs the drag and keeps its task and whether its completion hooks ran.
  void Start(const std::shared_ptr<level::mechanics::Drag>& drag) {
    command = drag;
    // Hooked before Execute, so a drag that completes during the call would be counted too.
    drag->OnComplete([this] { ++completions; });
    run = drag->Execute();
  }
  Vec3 Position() const { return toy->Transform()->Position(); }
  bool IsDraggable() const { return toy->SceneObject()->GetComponent<level::mechanics::Draggable>() != nullptr; }

  // Picks the toy up where it is and moves the finger by `by`; one more frame lets the
  // mechanic see where the drag put it.
  void PickUpAndMove(Vec2 by) {
    // Read before the finger goes down, since the movement is relative to where the toy stands
    // now, for example after an earlier drag.
    const Vec2 at = Position().xy();
    level.Down(at);
    level.Move(at + by);
    level.Frames(1);
  }

  draglevel::Level level;
  std::shared_ptr<level::IActor> toy;
  std::shared_ptr<level::mechanics::Drag> command;
  engine::Task<void> run;
  int completions = 0;
};

TEST_F(DragTest, EnteringTheBoxUnderTheFingerArrivesThenSnapsToTheCentreAtZeroDepth) {
  toy->Transform()->SetPosition({0, 0, 2});
  // The offset moves the centre to x 5.5, so the box spans x 4.5 to 6.5 and y -1 to 1. The toy
  // reaches (5.2, 0.3), inside it, and arrives without a release.
  Start(level.factory->Drag("Toy", "Goal", 2, 2, 0.5f, 0));
  PickUpAndMove({5.2f, 0.3f});
  EXPECT_TRUE(command->FinalComplete());
  EXPECT_FALSE(toy->Input().IsActive()) << "input goes off under the finger";
  level.Frames(1);
  EXPECT_FALSE(IsDraggable()) << "and so does the drag";
  // The finger goes on to (9, 9), but the drag component is gone by now, so this must not disturb
  // the glide.
  level.Move({9, 9});
  EXPECT_FALSE(run.IsDone()) << "still gliding";
  level.Frames(kSnapFrames);
  ASSERT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(completions, 1);
  // The snap also resets depth: the toy started at z 2 and ends at z 0.
  ExpectNear(Position(), {5.5f, 0, 0});
}

TEST_F(DragTest, AReleaseNearTheBoxCompletesWithTheArrivalStepAndOneFurtherAwayKeepsWaiting) {
  // The box spans x 4..6 and y -1..1; its vibration box reaches 1.5 further on each side.
  struct Case {
    const char* name;
    Vec2 by;
    bool completes;
  };
  // With 1.5 added on each side the vibration box spans x 2.5 to 7.5 and y -2.5 to 2.5. Its edges
  // count as inside, so (7.5, 2.5) completes, while 7.75 is 0.25 too far right and 2.75 is 0.25
  // too high.
  const Case cases[] = {
      {"right, inside the vibration box", {7.25f, 0}, true},
      {"on the vibration box's corner", {7.5f, 2.5f}, true},
      {"above the box", {5, 2.25f}, true},
      {"just beyond its right edge", {7.75f, 0}, false},
      {"above, too far", {5, 2.75f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    draglevel::Level level;
    level.AddPoint("Goal", {5, 0, 0});
    auto toy = level.Toy("Toy", {0, 0, 0});
    (void)level.factory->AllowDrag("Toy", true, false, false)->Execute();
    auto drag = level.factory->Drag("Toy", "Goal", 2, 2, 0, 0);
    auto task = drag->Execute();
    level.Down({0, 0});
    level.Move(c.by);
    level.Frames(1);
    // None of the positions lies in the goal box, so whatever completes below does so because of
    // the release.
    EXPECT_FALSE(drag->FinalComplete()) << "not inside the box itself";
    EXPECT_EQ(level.vibration->weak > 0, c.completes) << "pulses only inside the vibration box";
    level.Up(c.by);
    level.Frames(kSnapFrames);
    EXPECT_EQ(task.IsCompletedSuccessfully(), c.completes);
    const bool draggable = toy->SceneObject()->GetComponent<level::mechanics::Draggable>() != nullptr;
    if (c.completes) {
      ExpectNear(toy->Transform()->Position(), {5, 0, 0});
      EXPECT_FALSE(toy->Input().IsActive()) << "the arrival step ran after the snap";
      EXPECT_FALSE(draggable);
    } else {
      EXPECT_FALSE(task.IsDone());
      // A release that is too far away leaves the toy where it was dropped, still draggable, for
      // another try.
      ExpectNear(toy->Transform()->Position(), Vec3(c.by));
      EXPECT_TRUE(toy->Input().IsActive());
      EXPECT_TRUE(draggable);
    }
  }
}

TEST_F(DragTest, ALiftAnywhereCompletesWhileTheLastTestedPositionWasNearTheBox) {
  Start(level.factory->Drag("Toy", "Goal", 2, 2, 0, 0));
  // (3, 0.5) lies in the vibration box, which starts at x 2.5, but outside the goal box, which
  // starts at x 4.
  PickUpAndMove({3, 0.5f});
  ASSERT_TRUE(command->InsideVibration());
  // Something else lets go of the actor under the finger: nothing tests it any more.
  (void)level.factory->AllowInput("Toy", false)->Execute();
  // The toy no longer follows, so the remembered result of the last test stays "near" although the
  // finger has gone to x -5.
  level.Move({-5, 0});
  EXPECT_FALSE(command->FinalComplete());
  level.Down({-8, -8}, 1);
  // The lift handler looks at the remembered result, not at which finger went up or where. Any
  // change to how that result is cleared affects this.
  level.Up({-8, -8}, 1);
  EXPECT_TRUE(command->FinalComplete()) << "another finger's lift counts";
  level.Frames(kSnapFrames);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  ExpectNear(Position(), {5, 0, 0});
}

TEST_F(DragTest, AFingerUpdateWithTheActorUnselectedChangesNothing) {
  Start(level.factory->Drag("Toy", "Goal", 2, 2, 0, 0));
  // The toy is placed at the very centre of the goal, so only the fact that it is not selected
  // keeps it from arriving.
  toy->Transform()->SetPosition({5, 0, 0}); // put there by something else
  level.Down({-8, -8});
  level.Frames(5);
  level.Up({-8, -8});
  level.Frames(2);
  EXPECT_FALSE(command->FinalComplete());
  EXPECT_FALSE(command->InsideVibration());
  EXPECT_EQ(level.vibration->weak, 0);
  EXPECT_FALSE(run.IsDone());
  EXPECT_TRUE(toy->Input().IsActive());
}

TEST_F(DragTest, TheTrueMaskIsOnlyShownUnlessActiveCompleteMakesItFollowTheActor) {
  for (const bool activeComplete : {false, true}) {
    SCOPED_TRACE(activeComplete ? "ActiveComplete" : "plain");
    draglevel::Level level;
    level.AddPoint("Goal", {5, 0, 0});
    auto toy = level.Toy("Toy", {0, 0, 0});
    auto mask = level.Prop("Mask");
    mask->Transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    (void)level.factory->AllowDrag("Toy", true, false, false)->Execute();
    auto drag = level.factory->Drag("Toy", "Goal", 2, 2, 0, 0)->AddTrueMask("Mask");
    // Without this call the mask keeps its scale of 0.5 until the toy is inside; with it, the
    // scale is forced to 0 while the toy is outside.
    if (activeComplete) drag->ActiveComplete();
    auto task = drag->Execute();
    level.Down({0, 0});
    level.Move({1, 0});
    level.Frames(2);
    // At x 1 the toy is well short of the box, which starts at x 4.
    EXPECT_FLOAT_EQ(mask->Transform()->LocalScale().x, activeComplete ? 0.0f : 0.5f) << "outside the box";
    level.Move({5, 0});
    level.Frames(2);
    EXPECT_FLOAT_EQ(mask->Transform()->LocalScale().x, 1.0f) << "inside";
    level.Up({5, 0});
    level.Frames(kSnapFrames);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(mask->Transform()->LocalScale().x, 1.0f);
  }
}

TEST_F(DragTest, AMaskThatNamesNoActorIsSkipped) {
  engine::LogCapture log;
  Start(level.factory->Drag("Toy", "Goal", 2, 2, 0, 0)->AddTrueMask("NoSuchMask")->ActiveComplete());
  PickUpAndMove({1, 0});
  level.Move({5, 0});
  level.Frames(kSnapFrames);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  // An unknown mask id is no error, unlike an unknown actor or point, which fails the whole run.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(DragTest, BoxesAreCentredOnThePointPlusTheOffsetAndScanHasNone) {
  level.AddPoint("Deep", {2, 3, 7});
  struct Case {
    const char* name;
    std::shared_ptr<level::mechanics::Drag> drag;
    Vec3 centre;
  };
  // The point (2, 3, 7) plus the offset (-1, 0.5) gives the centre (1, 3.5); the point's depth of
  // 7 is dropped. The vibration box is 1.5 larger on each side, so 2 by 4 becomes 5 by 7.
  const Case cases[] = {
      {"Drag", level.factory->Drag("Toy", "Deep", 2, 4, -1, 0.5f), {1, 3.5f, 0}},
      {"Scan", level.factory->Scan("Toy", "Deep", 2, 4), {2, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto task = c.drag->Execute();
    EXPECT_EQ(c.drag->Bounds(), (level::Bounds{c.centre, {2, 4, 0}}));
    EXPECT_EQ(c.drag->BoundsVibration(), (level::Bounds{c.centre, {5, 7, 0}}));
    // Both commands act on the same toy, so the first is ended before the second one runs.
    c.drag->Cancel();
  }
}

TEST_F(DragTest, CancelDuringTheSnapEndsCancelledWhereTheGlideStopped) {
  Start(level.factory->Drag("Toy", "Goal", 2, 2, 0, 0));
  // (4.5, 0.5) is inside the goal box but off its centre, which gives the snap some distance to be
  // interrupted on.
  PickUpAndMove({4.5f, 0.5f});
  level.Frames(3);
  ASSERT_FALSE(run.IsDone());
  framework::EventBus::Broadcast(EventKey::CleanupTask);
  // Taken straight after the broadcast, with no frame between, so any later movement shows up as a
  // difference.
  const Vec3 stoppedAt = Position();
  level.Frames(kSnapFrames);
  EXPECT_TRUE(run.IsCanceled());
  EXPECT_EQ(completions, 0) << "no completion hooks";
  ExpectNear(Position(), stoppedAt);
  EXPECT_GT(Vec3::Distance(Position(), {5, 0, 0}), 0.01f) << "the glide was stopped short";
}

TEST_F(DragTest, CancelDuringTheDragLeavesTheActorDraggableAndDeaf) {
  int selects = 0;
  auto drag = level.factory->Drag("Toy", "Goal", 2, 2, 0, 0);
  drag->OnSelect(level.factory->Run([&selects] { ++selects; }));
  Start(drag);
  PickUpAndMove({1, 0});
  EXPECT_EQ(selects, 1);
  // The cancel takes away the mechanic's handlers only. Dragging belongs to a separate component,
  // so the toy goes on following the finger that still holds it.
  framework::EventBus::Broadcast(EventKey::LevelComplete);
  level.Frames(1);
  EXPECT_TRUE(run.IsCanceled());
  level.Move({5, 0});
  level.Frames(2);
  ExpectNear(Position(), {5, 0, 0});
  EXPECT_FALSE(command->FinalComplete()) << "no handler is left";
  level.Up({5, 0});
  // From x 5 the toy is moved by 1 and ends at x 6. That is inside the goal box too, yet nothing
  // arrives and the select counter stays at 1.
  PickUpAndMove({1, 0});
  EXPECT_EQ(selects, 1);
  EXPECT_TRUE(IsDraggable());
  ExpectNear(Position(), {6, 0, 0});

  auto again = command->Execute();
  level.Frames(1);
  EXPECT_TRUE(again.IsCanceled()) << "a cancelled drag stays cancelled";
}

// Select commands that take time: each pick-up must run its copy to the end, however the
// copies before it ended.
TEST_F(DragTest, EveryPickUpRunsAFullCopyOfASelectCommandThatTakesTime) {
  level.Prop("Badge");
  struct Case {
    const char* name;
    // The counter is passed by reference into the built command's end hook, so it has to outlive
    // every copy made in that case.
    std::function<std::shared_ptr<level::commands::BaseCommand>(int&)> make; // counts its ends
  };
  const Case cases[] = {
      {"wait", [&](int& ends) { return level.factory->WaitMillis(300)->OnComplete([&ends] { ++ends; }); }},
      {"scale tween",
       [&](int& ends) { return level.factory->ScaleTransform("Badge", 0, 1, 0.3f)->OnComplete([&ends] { ++ends; }); }},
      {"sequence",
       [&](int& ends) {
         // Here the count comes from the last of several inner steps, so a copy has to go through
         // all its steps again, not just restart the outer command.
         return level.factory->Sequence()
             ->Add(level.factory->WaitMillis(150))
             ->Add(level.factory->WaitMillis(150))
             ->Add(level.factory->Run([&ends] { ++ends; }));
       }},
  };
  // More frames than the 300 ms that each of the commands takes.
  constexpr int kLongEnough = 30;
  // The toy is tapped at the origin and never moved. That lies outside the vibration box, which
  // starts at x 2.5, so the release does not complete the drag and it can be picked up again.
  const auto pickUp = [&] {
    level.Down({0, 0});
    level.Up({0, 0});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ends = 0;
    auto drag = level.factory->Drag("Toy", "Goal", 2, 2, 0, 0);
    drag->OnSelect(c.make(ends));
    auto task = drag->Execute();
    pickUp();
    level.Frames(kLongEnough);
    EXPECT_EQ(ends, 1);
    pickUp();
    level.Frames(kLongEnough);
    EXPECT_EQ(ends, 2) << "the second pick-up";

    // A pick-up during a copy's run cuts that copy short, never the next one.
    pickUp();
    level.Frames(5);
    pickUp();
    level.Frames(kLongEnough);
    // Two pick-ups but one more end: the copy stopped after 5 frames never reports, and the one
    // that replaced it runs in full.
    EXPECT_EQ(ends, 3);

    // Cancelling the mechanic still reaches the copy that runs.
    pickUp();
    level.Frames(5);
    // The count stays at 3, so cancelling the drag has to pass on to the select copy it started.
    drag->Cancel();
    level.Frames(kLongEnough);
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(task.IsCanceled());
  }
}

TEST_F(DragTest, ACompletedDragRunAgainSnapsAndCompletesWithoutAGesture) {
  Start(level.factory->Drag("Toy", "Goal", 2, 2, 0, 0));
  PickUpAndMove({5, 0});
  level.Frames(kSnapFrames);
  ASSERT_TRUE(run.IsCompletedSuccessfully());
  toy->Transform()->SetPosition({-3, -3, 0});
  // Completion is remembered by the command, so a second run goes straight to the snap from (-3,
  // -3) and runs the completion hooks again. A cancelled drag, in contrast, just ends cancelled
  // again.
  auto again = command->Execute();
  level.Frames(kSnapFrames);
  EXPECT_TRUE(again.IsCompletedSuccessfully());
  EXPECT_EQ(completions, 2);
  ExpectNear(Position(), {5, 0, 0});
}

TEST_F(DragTest, AMissingActorOrPointFailsTheRun) {
  struct Case {
    const char* name;
    std::string actor;
    std::string point;
    const char* logged;
  };
  const Case cases[] = {
      {"actor", "Nobody", "Goal", "Actor id not found: Nobody"},
      {"point", "Toy", "Nowhere", "Point not found: Nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    // Both names are looked up when the command runs, and a failed lookup faults the task as well
    // as writing the log line.
    auto task = level.factory->Drag(c.actor, c.point, 2, 2, 0, 0)->Execute();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    (void)task.Exception();
  }
}

TEST_F(DragTest, MechanicsThatNeverRanTakeEveryCancelKeyQuietly) {
  engine::LogCapture log;
  // None of these names exist in the level. The capture is already running here, so even building
  // the commands must not log anything or look the names up with an error.
  auto drag = level.factory->Drag("Nobody", "Nowhere", 1, 1, 0, 0);
  auto scan = level.factory->Scan("Nobody", "Nowhere", 1, 1);
  auto out = level.factory->WaitDragOut("Nobody", "Nowhere", 1, 1, 0, 0);
  auto listen = level.factory->ListenDrag("Nobody");
  auto pivot = level.factory->PivotSnap("Nobody", "Nowhere", 0.2f);
  for (const char* key : {EventKey::LevelComplete, EventKey::CleanupTask, EventKey::ExitScene})
    framework::EventBus::Broadcast(key);
  level.Frames(2);
  EXPECT_TRUE(log.Lines().empty());
}

} // namespace
