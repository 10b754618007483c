/*
 * Checks how actors are made transparent, either in one step or as a fade over time. Each test
 * runs a command on an actor whose graphic records the alpha values it receives, then steps frames
 * and compares the recorded values with the state of the returned task. A fade writes its start
 * value during Execute and its later values as frames pass, so tests that look at its progress
 * must step the level. Cancel keys sent over the event bus stop a fade that is running, but not
 * one that has yet to be executed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/commands/look/Fade.h"
#include "level/commands/look/GraphicCommands.h"
#include "level/fixtures/LookFixtures.h"

namespace {

using engine::LogCapture;
using ::testing::ElementsAre;
namespace cmd = level::commands;

// `level` has to be declared first, because the initializer of `graphic` builds its actor in that
// level.
class AlphaCommandsTest : public ::testing::Test {
protected:
  levelharness::Level level;
  std::shared_ptr<lookfixtures::RecordingGraphic> graphic = lookfixtures::RecordedCat(level);
};

TEST_F(AlphaCommandsTest, SetAlphaHandsTheValueOnUnclampedAndFinishesAtOnce) {
  for (float alpha : {0.25f, 1.5f, -0.5f}) {
    auto task = level.factory->SetAlpha("Cat", alpha)->Execute();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(graphic->alpha, alpha);
  }
}

TEST_F(AlphaCommandsTest, MissingActorFailsAfterTheWorldsError) {
  LogCapture log;
  auto task = level.factory->SetAlpha("Nobody", 1)->Execute();
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_TRUE(log.Contains("Actor id not found: Nobody"));
  // The fade fails within Execute as well, without needing a frame.
  auto fade = level.factory->Fade("Nobody", 1, 0, 0.5f)->Execute();
  EXPECT_TRUE(fade.IsFaulted());
}

TEST_F(AlphaCommandsTest, FadeSetsTheStartAtOnceAndFinishesAfterItsTween) {
  auto task = level.factory->Fade("Cat", 1, 0, 0.5f)->Execute();
  EXPECT_THAT(graphic->alphas, ElementsAre(1.0f));
  EXPECT_FALSE(task.IsDone());
  int frames = 0;
  // The cap turns a fade that never ends into a failed expectation instead of a hanging test.
  while (!task.IsDone() && frames < 120) {
    level.Frames(1);
    ++frames;
  }
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_FLOAT_EQ(graphic->alpha, 0);
  // About half a second at 60 frames a second, plus the frame on which the wait sees it.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 33);
}

TEST_F(AlphaCommandsTest, ZeroLengthFadeFinishesOnALaterFrame) {
  auto task = level.factory->Fade("Cat", 0, 1, 0)->Execute();
  EXPECT_FALSE(task.IsDone());
  // The first frame brings the tween to its end value, and the second lets the waiting command
  // notice. Even a length of 0 therefore does not finish within Execute.
  level.Frames(1);
  EXPECT_FLOAT_EQ(graphic->alpha, 1);
  level.Frames(1);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(AlphaCommandsTest, EachCancelKeyStopsTheFadeWhereItIs) {
  for (const char* key :
       {framework::EventKey::LevelComplete, framework::EventKey::CleanupTask, framework::EventKey::ExitScene}) {
    SCOPED_TRACE(key);
    // Set by the completion hook, which must stay silent when the fade is cancelled.
    bool hook = false;
    auto fade = level.factory->Fade("Cat", 1, 0, 1.0f);
    fade->OnComplete([&hook] { hook = true; });
    auto task = fade->Execute();
    level.Frames(20);
    framework::EventBus::Broadcast(key);
    // After 20 of about 60 frames the fade is partway. The value is read right after the
    // broadcast, and the 80 frames that follow would be enough to finish a fade that was still
    // running.
    const float reached = graphic->alpha;
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 1);
    level.Frames(1);
    EXPECT_TRUE(task.IsCanceled());
    level.Frames(80);
    EXPECT_FLOAT_EQ(graphic->alpha, reached);
    EXPECT_FALSE(hook);
  }
}

TEST_F(AlphaCommandsTest, FadeCancelledBeforeItRunsStillFadesFully) {
  auto fade = level.factory->Fade("Cat", 1, 0, 0.2f);
  // The key is sent before Execute, when there is no run to stop. The later run must not inherit
  // the cancellation.
  framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
  auto task = fade->Execute();
  level.Frames(30);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_FLOAT_EQ(graphic->alpha, 0);
}

TEST_F(AlphaCommandsTest, FadeRunTwiceFadesTwiceFromItsStart) {
  auto fade = level.factory->Fade("Cat", 0.5f, 1, 0.1f);
  for (int run = 0; run < 2; ++run) {
    // Cleared so that front() is the first value of this run. The second run must jump back from 1
    // to 0.5.
    graphic->alphas.clear();
    auto task = fade->Execute();
    EXPECT_THAT(graphic->alphas.front(), 0.5f);
    level.Frames(15);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(graphic->alpha, 1);
  }
}

TEST_F(AlphaCommandsTest, CancellingAFadeLeavesOtherTweensRunning) {
  auto other = level.world->BuildActor("Box", level.models->ActorRepo().Get("Box"));
  auto otherGraphic = std::make_shared<lookfixtures::RecordingGraphic>();
  std::dynamic_pointer_cast<level::SimpleActor>(other)->SetGraphic(otherGraphic);
  auto cancelled = level.factory->Fade("Cat", 1, 0, 1);
  auto running = std::make_shared<cmd::Fade>(level.world, "Box", 1, 0, 0.5f);
  auto first = cancelled->Execute();
  auto second = running->Execute();
  level.Frames(5);
  cancelled->Cancel();
  // With the 5 frames before, this makes 45, enough for the half-second fade on the box to finish
  // while the cancelled one stays stopped.
  level.Frames(40);
  EXPECT_TRUE(first.IsCanceled());
  EXPECT_TRUE(second.IsCompletedSuccessfully());
  EXPECT_FLOAT_EQ(otherGraphic->alpha, 0);
}

} // namespace
