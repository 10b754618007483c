// A level's opening interrupted at every frame: the Retry button (which reloads the scene)
// and an in-scene restart (what the game over and level complete screens do) tapped or
// sent at each frame from the script's start until play begins, on every shipped level.
// The old level's work must never reach the new one, nor freed scene objects (the
// sanitizer build runs this too).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WholeGame.h"
#include "engine/core/Log.h"
#include "framework/Callback.h"

namespace {

using framework::EventBus;
using framework::EventKey;
using testsupport::WholeGame;

// The gameplay overlay's Retry button, in screen pixels.
constexpr float kRetryX = 630;
constexpr float kRetryY = 1216;
constexpr int kShippedLevels = 6;

class LevelResetScanTest : public ::testing::TestWithParam<int> {
protected:
  // Starts in level `level` as a first-session player, so boot goes straight to play.
  void StartAt(int level) {
    ASSERT_TRUE(game.WriteSave({{"CurrentStageId", level}, {"CurrentSelectedStageId", level}, {"SessionCount", 0}}));
    game.Start();
    EventBus::AddListener(EventKey::StartPlaying, framework::Callback<>([this] { playing = true; }), true);
    ASSERT_TRUE(ScriptRunning()) << "level " << level << " starts";
    ASSERT_EQ(game.Context()->PlayerData().CurrentLevelId, level);
  }

  bool ScriptRunning() {
    return game.Until([this] { return game.Gameplay() && game.Gameplay()->LevelScriptDone(); });
  }
  std::int64_t SceneId() const { return game.Gameplay() ? game.Gameplay()->InstanceId() : -1; }

  // Frames from the script's start to the start of play.
  int OpeningLength() {
    playing = false;
    int frames = 0;
    while (!playing && frames < 3000) {
      game.Frames(1);
      ++frames;
    }
    return frames;
  }

  WholeGame game;
  bool playing = false;
};

TEST_P(LevelResetScanTest, RetryAtEveryFrameOfTheOpeningReloadsCleanly) {
  const int level = GetParam();
  StartAt(level);
  engine::LogCapture log(false);
  const int opening = OpeningLength();
  ASSERT_LT(opening, 3000) << "level " << level << " reaches play";
  EventBus::Broadcast(EventKey::Restart);

  int reloads = 0;
  for (int k = 0; k <= opening + 2; ++k) {
    ASSERT_TRUE(ScriptRunning());
    const std::int64_t before = SceneId();
    game.Frames(k);
    game.Tap(kRetryX, kRetryY);
    const bool reloaded =
        game.Until([&] { return game.Gameplay() && SceneId() != before && game.Gameplay()->LevelScriptDone(); }, 240);
    if (reloaded) ++reloads;
  }
  EXPECT_EQ(reloads, opening + 3) << "Retry reloads the level at every moment of its opening and of its play";
  EXPECT_LT(OpeningLength(), 3000) << "after all the reloads the level still reaches play";
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "is gone")) << "no late work of an old level ran";
  EXPECT_FALSE(log.Contains("Unobserved task failure"));
}

TEST_P(LevelResetScanTest, ARestartAtEveryFrameOfTheOpeningResetsCleanly) {
  const int level = GetParam();
  StartAt(level);
  engine::LogCapture log(false);
  const int opening = OpeningLength();
  ASSERT_LT(opening, 3000);

  const std::int64_t scene = SceneId();
  for (int k = 0; k <= opening + 2; ++k) {
    game.Frames(k);
    EventBus::Broadcast(EventKey::Restart);
    ASSERT_TRUE(ScriptRunning());
  }
  EXPECT_EQ(SceneId(), scene) << "a restart resets the level in place";
  EXPECT_LT(OpeningLength(), 3000) << "after all the restarts the level still reaches play";
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "is gone"));
  EXPECT_FALSE(log.Contains("Unobserved task failure"));
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelResetScanTest, ::testing::Range(1, kShippedLevels + 1));

} // namespace
