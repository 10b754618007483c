// AllowDrag and the Draggable it adds, WaitDragOut, ListenDrag and PivotSnap, driven by real
// fingers; and a level script that builds every drag mechanic through the bindings.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/TweenManager.h"
#include "framework/EventKey.h"
#include "level/fixtures/DragLevel.h"
#include "level/mechanics/drag/DragMechanics.h"
#include "level/runtime/lua/RunScript.h"
#include "support/MathExpect.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using framework::EventKey;
using level::mechanics::Draggable;

using testsupport::ExpectNear;

// Puts one toy at the origin of a small level, gives it drag commands from the level's factory,
// and then acts on it only through simulated fingers and frames. Commands are set up first, Down,
// Move and Up play the gesture, and Frames lets per-frame checks, glides and deferred removal
// happen before the result is read. The results come from the toy's transform, its components, the
// returned tasks and counters that the select and deselect commands raise. Several tests also
// broadcast an end-of-level event to show that a mechanic stops listening.
class DragListenersTest : public ::testing::Test {
protected:
  DragListenersTest() { toy = level.Toy("Toy", {0, 0, 0}); }

  Vec3 Position() const { return toy->Transform()->Position(); }
  // Returns the whole list, not just the first, so a test can tell a reused component from a
  // second one added beside it.
  std::vector<Draggable*> Draggables() const { return toy->SceneObject()->GetComponents<Draggable>(); }
  // Gives null when no touch box is found, which the script test uses as the sign that the toy's
  // input was switched off.
  engine::BoxCollider2D* Collider() const {
    return toy->SceneObject()->GetComponentInChildren<engine::BoxCollider2D>();
  }
  // AllowDrag finishes inside Execute, so no frame has to pass before the next gesture. The
  // assertion is fatal only to this helper; the calling test carries on after a failure.
  void Allow(bool allow, bool lockX = false, bool lockY = false) {
    ASSERT_TRUE(level.factory->AllowDrag("Toy", allow, lockX, lockY)->Execute().IsCompletedSuccessfully());
  }

  // Declared before toy, so on teardown the toy's handle is released before the level is.
  draglevel::Level level;
  std::shared_ptr<level::IActor> toy;
};

TEST_F(DragListenersTest, OnlyTheFingerThatSelectedTheActorDragsIt) {
  Allow(true);
  level.Down({6, 6}, 1); // a finger elsewhere moves nothing
  level.Move({8, 7}, 1);
  ExpectNear(Position(), {0, 0, 0});
  // The toy is gripped 0.25 right of its centre and that offset is kept: the finger ends at (3.25,
  // 1.5), a movement of (3, 1.5), so the toy stands at (3, 1.5) and does not jump to the
  // fingertip.
  level.Down({0.25f, 0}, 0);
  level.Move({2.25f, 1}, 0);
  level.Move({3.25f, 1.5f}, 0);
  ExpectNear(Position(), {3, 1.5f, 0}); // it follows the finger's movement
  level.Up({3.25f, 1.5f}, 0);
  // Finger 1 is still down from the start; after finger 0 lifts, it must not inherit the drag.
  level.Move({0, 0}, 1);
  ExpectNear(Position(), {3, 1.5f, 0});

  // Removal has two stages: component lookups stop finding the drag immediately, while the
  // component itself leaves the object only when the frame ends. Code that counts components in
  // the same frame still sees it.
  Allow(false);
  EXPECT_EQ(Draggables().size(), 0u) << "lookups skip it at once";
  level.Frames(1);
  EXPECT_EQ(toy->SceneObject()->ComponentCount(), 1u) << "and it is gone at the frame's end";
  level.Down({3, 1.5f});
  level.Move({5, 5});
  ExpectNear(Position(), {3, 1.5f, 0});
}

TEST_F(DragListenersTest, TheDragFollowsTheInputWhenItIsSwitchedOffAndOnInOneFrame) {
  Allow(true);
  (void)level.factory->AllowInput("Toy", false)->Execute();
  (void)level.factory->AllowInput("Toy", true)->Execute();
  // Both switches came before this frame, so anything deferred to the frame's end must settle on
  // the later one, with input on and the drag still working.
  level.Frames(1);
  level.Down({0, 0});
  level.Move({1, 2});
  ExpectNear(Position(), {1, 2, 0});
}

TEST_F(DragListenersTest, AllowingAgainKeepsTheDragAndItsLocksButGrowsTheBoxEachTime) {
  ASSERT_NE(Collider(), nullptr);
  const Vec2 size = Collider()->Size();
  // The first call decides the locks: X locked, Y free. The later calls ask for the opposite and
  // must be ignored on that point.
  Allow(true, true, false);
  for (int i = 0; i < 2; ++i) {
    // The offsets add up instead of replacing each other: two calls of (1, 0.5) widen the box by
    // (2, 1) in total. A script that repeats AllowDrag therefore gets a larger touch box each
    // time.
    auto again = level.factory->AllowDrag("Toy", true, false, true)->SetOffsetTrigger(1, 0.5f);
    EXPECT_TRUE(again->Execute().IsCompletedSuccessfully());
  }
  ASSERT_EQ(Draggables().size(), 1u);
  EXPECT_TRUE(Draggables()[0]->LockX());
  EXPECT_FALSE(Draggables()[0]->LockY());
  EXPECT_EQ(Collider()->Size(), size + Vec2(2, 1));

  // With allow false the offset setter keeps nothing, so 3 reads back as 0 and the box stays as it
  // was.
  auto off = level.factory->AllowDrag("Toy", false, false, false)->SetOffsetTrigger(3, 3);
  EXPECT_EQ(off->OffsetX(), 0.0f) << "ignored without allow";
  EXPECT_TRUE(off->Execute().IsCompletedSuccessfully());
  EXPECT_EQ(Collider()->Size(), size + Vec2(2, 1));
}

TEST_F(DragListenersTest, ALockedAxisStaysWhereTheComponentWoke) {
  struct Case {
    const char* name;
    bool lockX;
    bool lockY;
    Vec3 dragged;
  };
  const Case cases[] = {
      {"x", true, false, {1, 3, 0}},
      {"y", false, true, {3, 1, 0}},
      {"both", true, true, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Hides the fixture's level on purpose, so each case wakes a new component at its own start
    // position.
    draglevel::Level level;
    auto toy = level.Toy("Toy", {1, 1, 4});
    ASSERT_TRUE(level.factory->AllowDrag("Toy", true, c.lockX, c.lockY)->Execute().IsCompletedSuccessfully());
    level.Down({1, 1});
    // The finger moves by (2, 2) from (1, 1): a free axis ends at 3 and a locked one stays at 1,
    // while the depth of 4 is untouched.
    level.Move({3, 3});
    level.Up({3, 3});
    ExpectNear(toy->Transform()->Position(), c.dragged + Vec3(0, 0, 4));
    toy->Transform()->SetPosition({7, 7, 2}); // moved by something else
    // The lock also works with no finger down. One frame after the toy is put at (7, 7, 2), a
    // locked axis is back at 1; the free axis and the depth keep their new values.
    level.Frames(1);
    ExpectNear(toy->Transform()->Position(), {c.lockX ? 1.0f : 7.0f, c.lockY ? 1.0f : 7.0f, 2});
  }
}

TEST_F(DragListenersTest, AnUnknownActorFailsAllowDrag) {
  engine::LogCapture log;
  auto task = level.factory->AllowDrag("Nobody", true, false, false)->Execute();
  // The failure is carried by the returned task and is not thrown out of Execute, so a caller that
  // ignores the task learns of it only from the log.
  EXPECT_TRUE(task.IsFaulted());
  (void)task.Exception();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Actor id not found: Nobody"));
}

TEST_F(DragListenersTest, WaitDragOutEndsOnceTheSelectedActorIsOutsideTheBoxEdgesIncluded) {
  // The box spans x -1..1 and y -1..1.
  struct Case {
    const char* name;
    Vec3 at;
    bool done;
  };
  const Case cases[] = {
      {"inside", {0.5f, 0.5f, 0}, false},
      {"on the right edge", {1, 0, 0}, false},
      {"on a corner", {-1, -1, 0}, false},
      {"just outside, from the start", {1.25f, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    draglevel::Level level;
    level.AddPoint("Home", {0, 0, 0});
    auto toy = level.Toy("Toy", c.at);
    auto wait = level.factory->WaitDragOut("Toy", "Home", 2, 2, 0, 0);
    auto task = wait->Execute();
    // Two frames without a finger come first. The last case already stands outside the box here,
    // at x 1.25 against an edge at 1, and still must not end the wait until the toy is selected.
    level.Frames(2);
    EXPECT_FALSE(wait->Done()) << "not while it is not selected";
    level.Down(c.at.xy());
    level.Frames(2);
    EXPECT_EQ(task.IsCompletedSuccessfully(), c.done);
    // The cases that stay inside leave their wait running; it is ended here, before the case's own
    // level goes away.
    wait->Cancel();
  }
}

TEST_F(DragListenersTest, WaitDragOutRunsAFreshSelectCopyAfterTheHintIsGone) {
  level.AddPoint("Home", {0, 0, 0});
  level.Prop(level::mechanics::kMechanicHintId);
  Allow(true);
  int selects = 0;
  int deselects = 0;
  bool hintGoneFirst = false;
  // The 4 by 4 box spans -2 to 2 on both axes, so the taps at the origin below cannot end the
  // wait.
  auto wait = level.factory->WaitDragOut("Toy", "Home", 4, 4, 0, 0);
  auto onSelect = level.factory->Run([&] {
    ++selects;
    // Read inside the select command itself, which is what proves the order: the hint is removed
    // first, then the command runs.
    hintGoneFirst = !level.world->HasActor(level::mechanics::kMechanicHintId);
  });
  wait->OnSelect(onSelect);
  wait->OnDeselect(level.factory->Run([&deselects] { ++deselects; }));
  auto task = wait->Execute();
  for (int i = 0; i < 2; ++i) {
    level.Down({0, 0});
    level.Up({0, 0});
  }
  EXPECT_EQ(selects, 2);
  EXPECT_EQ(deselects, 2);
  EXPECT_TRUE(hintGoneFirst);
  EXPECT_NE(wait->CurrentSelectCommand(), nullptr);
  EXPECT_NE(wait->CurrentSelectCommand(), onSelect) << "a copy runs, never the template";
  level.Down({0, 0});
  // Moves the toy to x 3, past the edge at 2; the following frame is where the wait notices it.
  level.Move({3, 0});
  level.Frames(1);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(DragListenersTest, ListenDragRunsItsTemplatesAtEveryPickUpAndPutDownUntilCancelled) {
  level.Prop(level::mechanics::kMechanicHintId);
  int selects = 0;
  int deselects = 0;
  // No AllowDrag is given here: selecting and releasing the toy is enough to drive the listener.
  auto listen = level.factory->ListenDrag("Toy");
  listen->OnSelect(level.factory->Run([&selects] { ++selects; }));
  listen->OnDeselect(level.factory->Run([&deselects] { ++deselects; }));
  // The task ends at once but the subscription lives on, so a finished task says nothing about
  // whether the handlers are still active.
  EXPECT_TRUE(listen->Execute().IsCompletedSuccessfully()) << "it completes as soon as it listens";
  for (int i = 0; i < 3; ++i) {
    level.Down({0, 0});
    level.Up({0, 0});
  }
  EXPECT_EQ(selects, 3);
  EXPECT_EQ(deselects, 3);
  EXPECT_TRUE(level.world->HasActor(level::mechanics::kMechanicHintId)) << "it leaves the hint alone";
  // This event is what ends the subscription; the tap that follows must leave both counters at 3.
  framework::EventBus::Broadcast(EventKey::CleanupTask);
  level.Down({0, 0});
  level.Up({0, 0});
  EXPECT_EQ(selects, 3);
  EXPECT_EQ(deselects, 3);
}

TEST_F(DragListenersTest, PivotSnapPutDownTwiceStopsTheFirstGlideAndStartsAgain) {
  level.AddPoint("Pivot", {0, 0, 1});
  level.Prop(level::mechanics::kMechanicHintId);
  toy->Transform()->SetPosition({4, 0, 0});
  // The toy never gets AllowDrag, so it does not follow the finger; the glides started on release
  // are all that moves it.
  auto pivot = level.factory->PivotSnap("Toy", "Pivot", 0.5f);
  ASSERT_TRUE(pivot->Execute().IsCompletedSuccessfully());
  level.Down({4, 0});
  EXPECT_FALSE(level.world->HasActor(level::mechanics::kMechanicHintId)) << "a pick-up takes the hint away";
  level.Up({4, 0});
  level.Frames(14);
  const Vec3 midway = Position();
  ASSERT_GT(midway.x, 0.2f);
  ASSERT_LT(midway.x, 3.8f);
  level.Down(midway.xy());
  level.Up(midway.xy());
  level.Frames(1);
  // A glide left over from the first release would make this 2, and both would then pull on the
  // same transform.
  EXPECT_EQ(engine::TweenManager::ActiveCount(), 1u) << "the first glide was stopped";
  // It is now 39 frames since the first release but only 25 since the second, which is how the
  // position tells which glide is at work.
  level.Frames(24);
  // The first glide would have arrived by now; the second one is still under way.
  EXPECT_GT(Position().x, 1e-3f);
  EXPECT_LT(Position().x, midway.x);
  level.Frames(10);
  ExpectNear(Position(), {0, 0, 1});

  // LevelComplete ends the listening as well: after another pick-up and release, 40 frames leave
  // the toy at x 4.
  framework::EventBus::Broadcast(EventKey::LevelComplete);
  toy->Transform()->SetPosition({4, 0, 0});
  level.Down({4, 0});
  level.Up({4, 0});
  level.Frames(40);
  ExpectNear(Position(), {4, 0, 0});
}

TEST_F(DragListenersTest, ALevelScriptBuildsTheDragMechanicsThroughTheBindings) {
  level.AddPoint("Goal", {5, 0, 0});
  level.AddPoint("Home", {0, 0, 0});
  level.Prop("Mask")->Transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  auto& lua = level.Lua();
  // PivotSnap and Scan are only built here, never executed, so for them the script proves just
  // that the bindings accept the call. The counters are Lua globals because the test reads them
  // back by name.
  ASSERT_TRUE(level::lua::RunScript(lua, R"(
    picked, dropped, grabbed, heard, done = 0, 0, 0, 0, false
    local function count(name) return cmdFactory:Run(function() _G[name] = _G[name] + 1 end) end
    cmdFactory:AllowDrag("Toy", true, false, false):SetOffsetTrigger(0.5, 0.5):Execute()
    cmdFactory:ListenDrag("Toy"):OnSelect(count("heard")):Execute()
    cmdFactory:PivotSnap("Toy", "Home", 0.1)
    cmdFactory:Scan("Toy", "Goal", 1, 1)
    local flow = cmdFactory:Sequence()
    flow:Add(cmdFactory:WaitDragOut("Toy", "Home", 1, 1, 0, 0):OnSelect(count("picked")):OnDeselect(count("dropped")))
    flow:Add(cmdFactory:Drag("Toy", "Goal", 2, 2, 0, 0):OnSelect(count("grabbed")):AddTrueMask("Mask"):ActiveComplete())
    flow:Add(cmdFactory:Run(function() done = true end))
    flow:Execute()
  )",
                                    "Drag Script"));
  // Evaluates the global in the same Lua state the script ran in, so it gives the value at the
  // moment of the call.
  auto number = [&lua](const char* name) {
    return lua.DoString(std::string("return ") + name, "check").front().AsInteger();
  };
  engine::Transform* mask = level.world->FindActor("Mask")->Transform();
  ASSERT_NE(Collider(), nullptr);
  EXPECT_EQ(Collider()->Size(), Vec2(1.5f, 1.5f)) << "the offset reached the touch box";

  // Picked up and put down inside the box: the wait goes on.
  level.Down({0, 0});
  // The wait box around Home spans -0.5 to 0.5, so 0.25 is still inside and the sequence stays on
  // its first step.
  level.Move({0.25f, 0});
  level.Frames(1);
  level.Up({0.25f, 0});
  EXPECT_EQ(number("picked"), 1);
  EXPECT_EQ(number("dropped"), 1);
  // Dragged out: the drag into the goal takes over.
  level.Down({0.25f, 0});
  level.Move({2.25f, 0});
  level.Frames(1);
  level.Up({2.25f, 0});
  EXPECT_EQ(number("picked"), 2);
  EXPECT_EQ(number("heard"), 2);
  // The drag step began while the finger already held the toy. That pick-up is not counted for it;
  // only the next one is.
  EXPECT_EQ(number("grabbed"), 0);
  level.Down({2.25f, 0});
  level.Move({3.25f, 0});
  EXPECT_EQ(number("grabbed"), 1);
  EXPECT_FLOAT_EQ(mask->LocalScale().x, 0.0f) << "hidden while outside";
  // The goal box spans x 4 to 6, so 4.75 arrives while 3.25 before it did not.
  level.Move({4.75f, 0});
  level.Frames(1);
  level.Up({4.75f, 0});
  EXPECT_FLOAT_EQ(mask->LocalScale().x, 1.0f) << "shown on arrival";
  // Time for the snap to finish; only then does the sequence reach the step that sets done.
  level.Frames(12);
  EXPECT_TRUE(lua.DoString("return done", "check").front().AsBoolean());
  ExpectNear(Position(), {5, 0, 0});
  EXPECT_EQ(Collider(), nullptr) << "its input went off on arrival";
}

} // namespace
