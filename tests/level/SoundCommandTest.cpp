// Sound commands over a recording audio service: what they ask of it and when they end.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "fixtures/LevelHarness.h"
#include "framework/EventKey.h"
#include "framework/services/IAudioService.h"
#include "level/commands/effect/SoundCommands.h"
#include "level/runtime/lua/RunScript.h"

namespace {

using level::commands::MakeCommand;
namespace cmd = level::commands;

// Keeps a play count per looping id, as the audio service's stop ends every instance.
class RecordingAudio : public framework::IAudioService {
public:
  void PlaySound(std::string_view id, float volume) override { calls.push_back("sound " + Tag(id, volume)); }
  void PlaySoundLoop(std::string_view id, float volume) override {
    calls.push_back("loop " + Tag(id, volume));
    // Counts starts, so two loops of one id give 2.
    ++looping[std::string(id)];
  }
  void PlayMusic(std::string_view id, float volume) override { calls.push_back("music " + Tag(id, volume)); }
  // Logs the call even when the id is not looping. Erasing the entry drops the whole count, so one
  // stop silences every loop of that id.
  void Stop(std::string_view id) override {
    calls.push_back("stop " + std::string(id));
    looping.erase(std::string(id));
  }
  // Empties the loops without adding to the call log.
  void StopEverything() override { looping.clear(); }
  void SetMusicVolume(float) override {}
  void SetSoundVolume(float) override {}

  bool Looping(const std::string& id) const { return looping.contains(id); }

  std::vector<std::string> calls;
  std::map<std::string, int> looping;

private:
  // Writes the volume as a whole percentage, so 0.5 becomes "@50". The cast cuts fractions off:
  // 0.555 would read as 55.
  static std::string Tag(std::string_view id, float volume) {
    return std::string(id) + "@" + std::to_string(static_cast<int>(volume * 100));
  }
};

class SoundCommandTest : public ::testing::Test {
protected:
  // Member initialisers run before this body, so the recorder declared further down already
  // exists, and so does the level. Registering here comes before a test builds its first command.
  SoundCommandTest() { framework::ServiceLocator::Register<framework::IAudioService>(audio); }

  levelharness::Level level;
  // Shared with the service locator, so the log can still be read after a test clears the locator.
  std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
};

// No frame is run, so these commands have to finish inside Execute itself.
TEST_F(SoundCommandTest, ImmediateCommandsCallTheServiceAndEndWithinExecute) {
  auto factory = level.factory;
  EXPECT_TRUE(factory->PlaySound("Beep", 0.5f)->Execute().IsCompletedSuccessfully());
  EXPECT_TRUE(factory->PlayMusic("Theme", 0.8f)->Execute().IsCompletedSuccessfully());
  EXPECT_TRUE(factory->StopSound("Noise")->Execute().IsCompletedSuccessfully()) << "a sound not playing";
  EXPECT_EQ(audio->calls, (std::vector<std::string>{"sound Beep@50", "music Theme@80", "stop Noise"}));
}

TEST_F(SoundCommandTest, LoopWithoutTimeEndsAtOnceAndKeepsPlaying) {
  // A time of 0 means no wait and no stop: the loop outlives its command.
  auto run = level.factory->PlaySoundLoop("Noise", 1.0f, 0)->Execute();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  level.Frames(120);
  EXPECT_TRUE(audio->Looping("Noise"));
}

TEST_F(SoundCommandTest, LoopWithTimeWaitsGameTimeThenStops) {
  // With frames of a sixtieth of a second, 1500 ms are 90 frames. The frames at normal speed add
  // up to 60, then 85, then 95, so the end falls in the last batch; the 120 at scale 0 count for
  // nothing.
  auto run = level.factory->PlaySoundLoop("Noise", 1.0f, 1500)->Execute();
  EXPECT_FALSE(run.IsDone());
  EXPECT_TRUE(audio->Looping("Noise"));
  level.Frames(60);
  engine::Time::SetTimeScale(0.0f); // the wait stands still with game time
  level.Frames(120);
  EXPECT_FALSE(run.IsDone());
  // The scale is global, so it must be back at 1 for this wait to end and for the tests that
  // follow.
  engine::Time::SetTimeScale(1.0f);
  level.Frames(25);
  EXPECT_FALSE(run.IsDone());
  level.Frames(10);
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_FALSE(audio->Looping("Noise"));
  EXPECT_EQ(audio->calls.back(), "stop Noise");
}

TEST_F(SoundCommandTest, TheCancelKeysDoNotCutTheWaitShort) {
  for (const char* key :
       {framework::EventKey::LevelComplete, framework::EventKey::CleanupTask, framework::EventKey::ExitScene}) {
    // 100 ms are about 6 frames: still waiting after 2, over after 12. Neither the broadcast nor
    // the direct Cancel shortens that.
    auto command = level.factory->PlaySoundLoop("Think", 1.0f, 100);
    auto run = command->Execute();
    framework::EventBus::Broadcast(key);
    command->Cancel();
    level.Frames(2);
    EXPECT_FALSE(run.IsDone()) << key;
    level.Frames(10);
    EXPECT_TRUE(run.IsCompletedSuccessfully()) << key;
    EXPECT_FALSE(audio->Looping("Think")) << key;
  }
}

TEST_F(SoundCommandTest, FirstStopOfAnIdEndsEveryLoopOfIt) {
  // The short loop's stop takes the long one's sound with it, while the long command goes on
  // waiting out its own second in silence.
  auto shortRun = level.factory->PlaySoundLoop("Noise", 1.0f, 100)->Execute();
  auto longRun = level.factory->PlaySoundLoop("Noise", 1.0f, 1000)->Execute();
  level.Frames(10);
  EXPECT_TRUE(shortRun.IsDone());
  EXPECT_FALSE(longRun.IsDone());
  EXPECT_FALSE(audio->Looping("Noise"));
}

TEST_F(SoundCommandTest, NegativeTimeFailsWithTheSoundLooping) {
  // The loop is started before the negative time makes the command fail, so the stop after the
  // wait is never reached.
  auto run = level.factory->PlaySoundLoop("Noise", 1.0f, -5)->Execute();
  EXPECT_TRUE(run.IsFaulted());
  EXPECT_TRUE(audio->Looping("Noise"));
}

TEST_F(SoundCommandTest, WithoutAnAudioServiceNothingPlaysAndTheCommandsEnd) {
  // Cleared before the commands are built, so they find no service; the recorder itself lives on
  // and must stay empty.
  framework::ServiceLocator::Clear();
  EXPECT_TRUE(level.factory->PlaySound("Beep", 1.0f)->Execute().IsCompletedSuccessfully());
  auto loop = level.factory->PlaySoundLoop("Beep", 1.0f, 50)->Execute();
  level.Frames(5);
  EXPECT_TRUE(loop.IsCompletedSuccessfully());
  EXPECT_TRUE(audio->calls.empty());
}

TEST_F(SoundCommandTest, TheServiceIsTakenWhenTheScriptBuildsTheCommand) {
  auto command = level.factory->PlaySound("Beep", 1.0f);
  // Cleared after the building this time: the command already holds the service and still plays
  // through it.
  framework::ServiceLocator::Clear();
  EXPECT_TRUE(command->Execute().IsCompletedSuccessfully());
  EXPECT_EQ(audio->calls, (std::vector<std::string>{"sound Beep@100"}));
}

TEST_F(SoundCommandTest, AScriptHoldsItsSequenceForTheLoopsTime) {
  auto& lua = level.Lua();
  ASSERT_TRUE(level::lua::RunScript(lua, R"(
    local seq = cmdFactory:Sequence()
    seq:Add(cmdFactory:PlayMusic("Theme", 0.5))
    seq:Add(cmdFactory:PlaySoundLoop("Noise", 1, 200))
    seq:Add(cmdFactory:PlaySound("Success", 1))
    seq:Add(cmdFactory:StopSound("Theme"))
    seq:Execute()
  )",
                                    "Sound Script"));
  // Checked before a frame has run: the music command ends at once, then the sequence halts at the
  // loop's 200 ms wait.
  EXPECT_EQ(audio->calls, (std::vector<std::string>{"music Theme@50", "loop Noise@100"}));
  // 200 ms are about 12 frames, so 14 let the loop end and the remaining commands run.
  level.Frames(14);
  EXPECT_EQ(audio->calls.size(), 5u);
  // The loop's own stop comes before the next command's sound, so the sequence moves on only once
  // the loop is silent.
  EXPECT_EQ(audio->calls[2], "stop Noise");
  EXPECT_EQ(audio->calls[3], "sound Success@100");
}

} // namespace
