/*
 * Checks the timing and failures of playing an animation on an actor, and the swap of its skin.
 * The tests replace the actor's animator and graphic with recording ones, so clip lengths are
 * known and every request can be read back. Playing goes through a start delay, the call to the
 * animator, a wait for the loops if looping, and an end delay. Each of these waits takes at least
 * one frame even when it is 0 ms, which is why the tests count frames.
 */
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/EventKey.h"
#include "level/commands/motion/MotionCommands.h"
#include "level/fixtures/LevelHarness.h"
#include "level/runtime/actors/graphics/TransformGraphic.h"
#include "level/runtime/commands/waits/WaitMillis.h"

namespace {

using engine::LogCapture;
using framework::EventKey;

// Animations of known lengths; an unknown name is logged on play and throws on length,
// as a skeleton's animator does.
class ClipAnimator : public level::IAnimator {
public:
  // The map gives each known clip its length in seconds; names outside it count as missing.
  explicit ClipAnimator(std::map<std::string, float> clips) : clips_(std::move(clips)) {}
  std::string CurrentAnimationName() override { return current_; }
  void PlayAnimation(const std::string& name, bool loop) override {
    if (!clips_.contains(name)) {
      engine::Log::Error("Animation not found: " + name);
      // A missing clip leaves the current name, the loop flag and `played` untouched, so `played`
      // lists successful starts alone.
      return;
    }
    current_ = name;
    looping_ = loop;
    played.push_back(name);
  }
  void Refresh() override { ++refreshes; }
  // Unlike PlayAnimation, this throws for an unknown name. A command that needs the length
  // therefore fails on a missing clip, while one that just plays it can go on.
  float GetDuration(const std::string& name) override {
    auto found = clips_.find(name);
    if (found == clips_.end()) throw std::invalid_argument("Animation not found: " + name);
    return found->second;
  }
  bool Looping() const { return looping_; }

  std::vector<std::string> played;
  int refreshes = 0;

private:
  std::map<std::string, float> clips_;
  std::string current_;
  bool looping_ = false;
};

// Remembers the skin it was asked for.
class SkinGraphic : public level::TransformGraphic {
public:
  using TransformGraphic::TransformGraphic;
  void ChangeSkin(const std::string& skinName) override { skin = skinName; }
  std::string skin;
};

class AnimationTest : public ::testing::Test {
protected:
  // The actor is known as "Cat" but built from the "Box" model. Its own animator and graphic are
  // replaced before a test runs a command, so the commands meet the recording ones.
  AnimationTest() {
    auto actor = std::dynamic_pointer_cast<level::SimpleActor>(
        level.world->BuildActor("Cat", level.models->ActorRepo().Get("Box")));
    animator = std::make_shared<ClipAnimator>(std::map<std::string, float>{{"walk", 0.5f}, {"odd", 0.3337f}});
    graphic = std::make_shared<SkinGraphic>(actor->Transform());
    actor->SetAnimator(animator);
    actor->SetGraphic(graphic);
  }

  // Frames until the run ends (at most `limit`).
  template <class T> int FramesUntilDone(const engine::Task<T>& run, int limit = 1000) {
    int frames = 0;
    // The limit keeps a run that never ends from hanging the test. A result equal to `limit` may
    // mean that the run is still open, so callers check the task as well.
    while (!run.IsDone() && frames < limit) {
      level.Frames(1);
      ++frames;
    }
    return frames;
  }

  levelharness::Level level;
  std::shared_ptr<ClipAnimator> animator;
  std::shared_ptr<SkinGraphic> graphic;
};

TEST_F(AnimationTest, WithoutLoopItDoesNotWaitForTheAnimation) {
  // The count of 5 has no effect here, because `loop` is false. The run takes two frames: one for
  // the start delay, after which the clip starts, and one for the end delay.
  auto run = level.factory->PlayAnim("Cat", "walk", false, 5)->Execute();
  EXPECT_TRUE(animator->played.empty()) << "the start delay ends on the next frame";
  level.Frames(1);
  EXPECT_EQ(animator->played, std::vector<std::string>{"walk"});
  EXPECT_FALSE(animator->Looping());
  EXPECT_FALSE(run.IsDone());
  level.Frames(1);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(AnimationTest, LoopingWithNoCountEndsAfterThreeZeroDelays) {
  auto run = level.factory->PlayAnim("Cat", "walk", true)->Execute();
  // Start delay, loop wait and end delay are all 0 ms and cost one frame each. With a count of 0
  // the loop wait is 0 x 0.5 s.
  EXPECT_EQ(FramesUntilDone(run), 3);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_TRUE(animator->Looping()) << "the animation loops on";
}

TEST_F(AnimationTest, LoopsAreCountedToTheirEnd) {
  // 3 x 0.5 s: 1500 ms of 1/60 s frames, counted from the frame after the animation starts.
  auto counted = level.factory->PlayAnim("Cat", "walk", true, 3)->Execute();
  const int frames = FramesUntilDone(counted);
  EXPECT_TRUE(counted.IsCompletedSuccessfully());
  // One frame for the start delay, 90 for 1500 ms at 60 frames a second, and one for the end
  // delay. The upper bound allows one more frame for rounding in the summed frame times.
  EXPECT_GE(frames, 1 + 90 + 1);
  EXPECT_LE(frames, 1 + 91 + 1);
}

TEST_F(AnimationTest, TheLoopTimeIsCutToWholeMilliseconds) {
  // 0.3337 s x 3 = 1001.1 ms, cut to 1001: the delay of one millisecond more than 1000
  // ends one frame after a delay of exactly 1000 would.
  auto fraction = level.factory->PlayAnim("Cat", "odd", true, 3)->Execute();
  const int fractionFrames = FramesUntilDone(fraction);
  // A plain wait of 1001 ms serves as the yardstick, so the test does not depend on how many
  // frames that length takes.
  auto exact = level::commands::MakeCommand<level::commands::WaitMillis>(1001)->Execute();
  const int exactFrames = FramesUntilDone(exact);
  EXPECT_EQ(fractionFrames, exactFrames + 2) << "start delay and end delay add a frame each";
}

TEST_F(AnimationTest, DelaysAddUp) {
  auto run = level.factory->PlayAnim("Cat", "walk", false, 0, 100, 200)->Execute();
  // Five frames are about 83 ms, still short of the 100 ms start delay, so nothing may have been
  // played yet.
  level.Frames(5);
  EXPECT_TRUE(animator->played.empty());
  const int frames = 5 + FramesUntilDone(run);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_GE(frames, 18); // 300 ms of 16.7 ms frames
  EXPECT_LE(frames, 20);
}

TEST_F(AnimationTest, IgnoresEveryCancelKey) {
  for (const char* key : {EventKey::LevelComplete, EventKey::CleanupTask, EventKey::ExitScene}) {
    SCOPED_TRACE(key);
    // With one loop of 0.5 s and two delays of 50 ms the run lasts about 600 ms, so the broadcast
    // after 10 frames, at about 167 ms, falls in the middle of it.
    auto command = level.factory->PlayAnim("Cat", "walk", true, 1, 50, 50);
    framework::EventBus::Broadcast(key); // built before the broadcast, run after it
    auto run = command->Execute();
    level.Frames(10);
    framework::EventBus::Broadcast(key); // and again while it runs
    FramesUntilDone(run);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
  }
}

TEST_F(AnimationTest, FailuresEndTheRun) {
  struct Case {
    std::string actor, anim;
    bool loop;
    int count, start, end;
  };
  // In order: an unknown actor, a negative start delay, a negative end delay, a negative loop
  // count, and a missing clip whose length is needed for the loop wait.
  for (const Case& c : {Case{"Nobody", "walk", false, 0, 0, 0}, Case{"Cat", "walk", false, 0, -1, 0},
                        Case{"Cat", "walk", false, 0, 0, -1}, Case{"Cat", "walk", true, -2, 0, 0},
                        Case{"Cat", "missing", true, 1, 0, 0}}) {
    SCOPED_TRACE(c.actor + "/" + c.anim);
    LogCapture log;
    auto run = level.factory->PlayAnim(c.actor, c.anim, c.loop, c.count, c.start, c.end)->Execute();
    // Some failures show up only after a frame or more, since the end delay and the loop wait come
    // after the clip has started. Ten frames are ample for all five cases.
    FramesUntilDone(run, 10);
    EXPECT_TRUE(run.IsFaulted());
  }
}

TEST_F(AnimationTest, AMissingAnimationWithoutLoopGoesOn) {
  LogCapture log;
  // Without looping the clip's length is never needed, so the animator's logged error is the only
  // sign and the run carries on to its end.
  auto run = level.factory->PlayAnim("Cat", "missing", false)->Execute();
  FramesUntilDone(run);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_TRUE(log.Contains("Animation not found: missing"));
}

TEST_F(AnimationTest, ChangeSkinSwapsAndRefreshesAtOnce) {
  // No frame is stepped: the skin is swapped and the animator refreshed within Execute.
  auto run = level.factory->ChangeSkin("Cat", "Pirate")->Execute();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_EQ(graphic->skin, "Pirate");
  EXPECT_EQ(animator->refreshes, 1);

  LogCapture log;
  auto missing = level.factory->ChangeSkin("Nobody", "Pirate")->Execute();
  EXPECT_TRUE(missing.IsFaulted());
  EXPECT_TRUE(log.Contains("Actor id not found: Nobody"));
}

TEST_F(AnimationTest, ScriptPlaysWithTheDefaults) {
  auto& env = level.Lua();
  // The first call leaves out the count and delays, so the script has to supply the defaults. The
  // looping "walk" then ends after its three zero delays instead of holding up the sequence, and
  // "odd" can follow.
  env.DoString(R"(
    local seq = cmdFactory:Sequence()
    seq:Add(cmdFactory:PlayAnim("Cat", "walk", true))
    seq:Add(cmdFactory:ChangeSkin("Cat", "Ninja"))
    seq:Add(cmdFactory:PlayAnim("Cat", "odd", false, 0, 0, 0))
    seq:Add(cmdFactory:SetCurrentSkin("7"))
    seq:Execute()
  )",
               "Anim Script");
  // Both clips need just a few frames because all their delays are 0, so 10 frames cover the whole
  // sequence.
  level.Frames(10);
  EXPECT_EQ(animator->played, (std::vector<std::string>{"walk", "odd"}));
  EXPECT_EQ(graphic->skin, "Ninja");
  EXPECT_EQ(level.models->PlayerData().SelectedSkinId, "7");
}

} // namespace
