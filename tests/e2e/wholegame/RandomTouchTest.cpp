// Random touches over the whole screen, from a save at each shipped level: taps, drags and
// long presses land on the level, its overlay, the result screens and the ads in any order.
// The game must neither crash nor leave late work of a level running (the sanitizer build
// runs this too), and the player's save must still load afterwards.
#include <random>

#include <gtest/gtest.h>

#include "WholeGame.h"
#include "engine/core/Log.h"

namespace {

using testsupport::WholeGame;

constexpr int kShippedLevels = 6;
constexpr int kFrames = 3600;

class RandomTouchTest : public ::testing::TestWithParam<int> {};

TEST_P(RandomTouchTest, TheGameSurvivesRandomTouchesAndKeepsItsSave) {
  const int level = GetParam();
  engine::LogCapture log(false);
  {
    WholeGame game(static_cast<std::uint32_t>(level));
    ASSERT_TRUE(game.WriteSave({{"CurrentStageId", level}, {"CurrentSelectedStageId", level}, {"SessionCount", 0}}));
    game.Start();
    std::mt19937 random(static_cast<std::uint32_t>(1000 + level));
    std::uniform_real_distribution<float> x(0.0f, 720.0f);
    std::uniform_real_distribution<float> y(0.0f, 1280.0f);
    std::uniform_int_distribution<int> hold(1, 40);
    bool down = false;
    float fx = 0, fy = 0;
    int left = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      if (!down) {
        fx = x(random);
        fy = y(random);
        left = hold(random);
        game.Push(engine::FingerPhase::Down, fx, fy);
        down = true;
      } else if (--left <= 0) {
        game.Push(engine::FingerPhase::Up, fx, fy);
        down = false;
      } else {
        fx = std::clamp(fx + (x(random) - 360.0f) * 0.05f, 0.0f, 720.0f);
        fy = std::clamp(fy + (y(random) - 640.0f) * 0.05f, 0.0f, 1280.0f);
        game.Push(engine::FingerPhase::Move, fx, fy);
      }
      game.Frames(1);
    }
    ASSERT_NE(game.Context(), nullptr);
    EXPECT_GE(game.Context()->PlayerData().CurrentLevelId, level) << "touches never lose progress";
  }
  EXPECT_FALSE(log.Contains("Unobserved task failure"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "is gone")) << "no late work of a reset level ran";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, RandomTouchTest, ::testing::Range(1, kShippedLevels + 1));

} // namespace
