// Touch, TouchArea and WaitReveal with real fingers on shipped sprite actors: what a tap
// counts as, what Touch leaves of the actor, what ends or does not end each wait.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/async/WorkScope.h"
#include "framework/EventKey.h"
#include "level/fixtures/MechanicStage.h"
#include "level/mechanics/touch/TouchMechanics.h"
#include "level/runtime/lua/RunScript.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using framework::EventKey;

// Build must run before a test touches the world, the factory or the fingers, and TearDownStage
// after it, since the stage is a plain base class without hooks of its own in the test framework.
class TouchWaitsTest : public ::testing::Test, public mechanicstage::MechanicStage {
protected:
  void SetUp() override { Build(); }
  void TearDown() override { TearDownStage(); }
};

TEST_F(TouchWaitsTest, TouchTakesTheTappedActorOffTheScreenAndTheWorldStillFindsIt) {
  auto key = PlaceTouchable("Key", "Key", {1, 1, 0});
  auto touch = factory->Touch("Key");
  auto run = touch->Execute();
  Down({-2, -2});
  Up({-2, -2});
  Frames(2);
  EXPECT_FALSE(run.IsDone()) << "a tap elsewhere";
  // Slightly off the key's centre and without an Up: the finger going down is what counts as the
  // tap.
  Down({1.1f, 0.9f});
  Frames(1);
  ASSERT_TRUE(run.IsCompletedSuccessfully());
  // The task ends first; the scene object is looked for only after a further frame.
  Frames(1);
  EXPECT_EQ(key->SceneObject(), nullptr) << "off the screen";
  ASSERT_TRUE(world->HasActor("Key"));
  EXPECT_EQ(world->FindActor("Key"), key);

  // A second run of the same command completes without a new tap, unlike TouchArea, which asks for
  // one at each run.
  auto again = touch->Execute();
  Frames(1);
  EXPECT_TRUE(again.IsCompletedSuccessfully()) << "the flag stays set";
}

TEST_F(TouchWaitsTest, TouchIgnoresCancelsButEndsWithItsLevelAndLeavesAReleasedActorAlone) {
  struct Case {
    const char* name;
    bool unregister; // the world lets the actor go before the tap
    bool endLevel;   // the level's scope ends before the tap
  };
  // A tap takes the key off the screen only if the world still holds it and the level's scope is
  // still running; in the other two cases the scene object must survive.
  const Case cases[] = {{"plain", false, false}, {"let go", true, false}, {"level ended", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto key = PlaceTouchable(std::string("Key") + c.name, "Key", {1, 1, 0});
    engine::WorkScope scope("Level");
    auto touch = factory->Touch(key->Id());
    // Run through the scope, as its end is the one thing here that cancels the wait.
    engine::Task<void> run = scope.Run([&] { return touch->Execute(); });
    framework::EventBus::Broadcast(EventKey::CleanupTask);
    framework::EventBus::Broadcast(EventKey::LevelComplete);
    Frames(2);
    EXPECT_FALSE(run.IsDone()) << "no token: it goes on waiting";
    if (c.unregister) world->RemoveActor(*key);
    if (c.endLevel) scope.End();
    Down({1, 1});
    Up({1, 1});
    Frames(2);
    EXPECT_EQ(run.IsCanceled(), c.endLevel);
    EXPECT_EQ(key->SceneObject() != nullptr, c.unregister || c.endLevel);
    // The next case places its key on this same spot, so a key that is still on the screen has its
    // input switched off first.
    if (key->SceneObject()) (void)factory->AllowInput(key->Id(), false)->Execute();
    world->RemoveActor(*key);
  }
}

TEST_F(TouchWaitsTest, TouchAreaCountsAFingerDownOnTheBoxEdgeButNotOneThatSlidesIn) {
  // The box spans x 0 .. 1 and y -1 .. 0 (the point moved by (1, 0)): its left and top edges
  // lie on the screen's centre lines, which the camera converts exactly.
  AddPoint("Spot", {-0.5f, -0.5f, 5});
  struct Case {
    const char* name;
    Vec2 down;
    Vec2 slideTo;
    bool completes;
  };
  const Case cases[] = {
      {"inside", {0.5f, -0.5f}, {0.5f, -0.5f}, true},    {"on the left edge", {0, -0.5f}, {0, -0.5f}, true},
      {"on the top left corner", {0, 0}, {0, 0}, true},  {"just outside", {-0.05f, -0.5f}, {-0.05f, -0.5f}, false},
      {"sliding in", {-1, -0.5f}, {0.5f, -0.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The arguments are the point, the box size 1 by 1 and the shift (1, 0), which puts the centre
    // at (0.5, -0.5). The point's z of 5 plays no part.
    auto area = factory->TouchArea("Spot", 1, 1, 1, 0);
    auto run = area->Execute();
    // Only the place of the Down decides: sliding in starts at x -1, outside, and ends at the
    // box's centre without counting.
    Down(c.down);
    Move(c.slideTo);
    Up(c.slideTo);
    Frames(1);
    EXPECT_EQ(run.IsCompletedSuccessfully(), c.completes);
    // Ends the wait that a miss leaves open, so that its handler does not see the taps of the next
    // case.
    area->Cancel();
    Frames(1);
  }
}

TEST_F(TouchWaitsTest, TouchAreaWaitsForANewTapAtEveryRunAndACancelEndsIt) {
  AddPoint("Spot", {0, 0, 0});
  auto area = factory->TouchArea("Spot", 2, 2, 0, 0);
  auto first = area->Execute();
  Down({0, 0});
  Up({0, 0});
  // Complete straight after the tap, with no frame in between.
  ASSERT_TRUE(first.IsCompletedSuccessfully());
  // Running it again clears the earlier result; otherwise the old tap would end this wait at once.
  auto second = area->Execute();
  Frames(3);
  EXPECT_FALSE(second.IsDone()) << "a new tap is needed";
  framework::EventBus::Broadcast(EventKey::CleanupTask);
  Frames(1);
  EXPECT_TRUE(second.IsCanceled());
  Down({0, 0});
  Up({0, 0});
  EXPECT_FALSE(area->Complete()) << "its handler went with the cancel";
}

TEST_F(TouchWaitsTest, WaitRevealEndsAtTheFirstFrameNothingOverlapsTheActor) {
  // A box sprite's graphic box is half its size across: 0.5 units around its centre.
  auto note = Place("Note", "Box", {2, 2, 0});
  // Both boxes are 0.5 wide, so they overlap while their centres are at most 0.5 apart: 0.3 here,
  // exactly 0.5 when touching, 0.51 when clear.
  auto cover = Place("Cover", "Box", {2.3f, 2, 0});
  auto reveal = factory->WaitReveal("Note");
  auto run = reveal->Execute();
  Frames(3);
  EXPECT_FALSE(run.IsDone());
  cover->Transform()->SetPosition({2.5f, 2, 0}); // touching: still overlapping
  Frames(2);
  EXPECT_FALSE(run.IsDone());
  cover->Transform()->SetPosition({2.51f, 2, 0});
  // The overlap is looked at frame by frame, so a single clear frame ends the wait.
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  cover->Transform()->SetPosition({2, 2, 0});
  // The result is kept from the clear frame and is not worked out anew from the present positions.
  EXPECT_FALSE(reveal->Revealed()) << "passing over it again later changes nothing";
}

TEST_F(TouchWaitsTest, WaitRevealCountsEveryActorAndAnActorWithoutAGraphicSitsAtTheOrigin) {
  // Spans x -0.05 to 0.45 and so covers the origin. At x 1 it spans 0.75 to 1.25 and is clear of
  // it.
  auto note = Place("Note", "Box", {0.2f, 0, 0});
  // Its own position (3, 3) is not used for the overlap, or the note would be free from the start.
  Place("Marker", "Root", {3, 3, 0}); // a raw actor: an empty box at the origin
  auto reveal = factory->WaitReveal("Note");
  auto run = reveal->Execute();
  Frames(3);
  EXPECT_FALSE(run.IsDone());
  note->Transform()->SetPosition({1, 0, 0});
  Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(TouchWaitsTest, AScriptBuildsTheThreeWaits) {
  AddPoint("Spot", {0, 0, 0});
  PlaceTouchable("Key", "Key", {-2, 0, 0});
  Place("Note", "Box", {2, -2, 0});
  // Comes before the environment is made, so that the script can call the factory's methods.
  level::RegisterLevelLuaBindings();
  env = std::make_unique<level::lua::adapters::LuaEnvAdapter>();
  env->Global()->Set("cmdFactory", factory);
  bool done = false;
  ASSERT_TRUE(level::lua::RunScript(*env, R"(
    local f = cmdFactory
    f:Sequence():Add(f:Touch("Key")):Add(f:TouchArea("Spot", 1, 1, 0, 0)):Add(f:WaitReveal("Note"))
      :Add(f:CompleteLevel()):Execute()
  )",
                                    "Touch script"));
  // Adding the listener after the script has started loses nothing, as the sequence is still held
  // by the first Touch.
  framework::EventBus::AddListener(EventKey::LevelComplete, framework::Callback<>([&done] { done = true; }));
  // Hits the key but lies outside the area box, which reaches only from -0.5 to 0.5, so the
  // sequence moves on by one step.
  Down({-2, 0});
  Up({-2, 0});
  Frames(1);
  EXPECT_FALSE(done);
  Down({0.4f, -0.4f});
  Up({0.4f, -0.4f});
  // WaitReveal needs no finger: nothing overlaps the note at (2, -2), so these frames carry the
  // sequence through to the level's completion.
  Frames(2);
  EXPECT_TRUE(done);
}

} // namespace
