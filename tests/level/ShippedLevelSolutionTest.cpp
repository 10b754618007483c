// Every shipped level played headless from its recorded solution, on the shipped sheets,
// layouts, art and scripts, through the real builders, physics, fingers, selection and
// camera: the solution must win its level and the recorded wrong move must lose it.
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/camera/CameraFit.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/InternalPoolService.h"
#include "framework/services/AudioMaster.h"
#include "framework/services/GameplayCamera.h"
#include "game/context/GameModels.h"
#include "game/repositories/Repositories.h"
#include "level/fixtures/ShippedLevelStage.h"
#include "level/fixtures/ShippedSheet.h"
#include "level/runtime/GameComponents.h"
#include "level/runtime/actors/builders/LevelBuilders.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/LevelLuaBindings.h"
#include "level/runtime/lua/RunScript.h"
#include "level/runtime/lua/adapters/LuaEnvAdapter.h"
#include "level/runtime/lua/adapters/LuaResourceLoader.h"
#include "level/runtime/world/World.h"
#include "level/runtime/world/WorldViews.h"
#include "level/scene/GameplayScene.h"
#include "services/vibration/VibrationSimple.h"
#include "support/EngineState.h"
#include "support/SourceFile.h"

namespace {

using framework::EventKey;

// Unsolved: the level is still being played when the inputs are long over.
enum class Outcome { Win, Lose, Unsolved };

struct LevelRun {
  int level;
  const char* inputs; // under the source tree
  Outcome outcome;
  // Where the moved prop ends up, as proof that the moves did what they are meant to.
  const char* actor = nullptr;
  const char* point = nullptr;
};

void PrintTo(const LevelRun& run, std::ostream* os) { *os << run.inputs; }

// Where the solutions tap the level-complete screen's Next button once a level is won.
constexpr float kNextX = 360;
constexpr float kNextY = 310;

// Frame budgets: the cut-scene before the puzzle, then the solution and the cut-scene after.
constexpr int kFramesToStart = 60 * 30;
constexpr int kFramesToEnd = 60 * 30;
// Longer than any closing cut-scene.
constexpr int kFramesAfterALoss = 60 * 6;

// How far from its point the prop may end: a snapped prop sits on it, the apple rests on
// the basket's rim above its point.
constexpr float kResting = 0.75f;

const LevelRun kRuns[] = {
    {1, "tests/e2e/solutions/Level1.json", Outcome::Win, "Key", "Lock"},
    {2, "tests/e2e/solutions/Level2.json", Outcome::Win, "Cloud", "RainArea"},
    {3, "tests/e2e/solutions/Level3.json", Outcome::Win},
    // Caught by the basket, not dropped by the level's time-out.
    {4, "tests/e2e/solutions/Level4.json", Outcome::Win, "Apple", "UnderApple"},
    {5, "tests/e2e/solutions/Level5.json", Outcome::Win},
    {6, "tests/e2e/solutions/Level6.json", Outcome::Win, "Coin", "SlotSpot"},
    {7, "tests/e2e/solutions/Level7.json", Outcome::Win, "Stool", "StoolSpot"},
    // Fed, and put back where it came from.
    {8, "tests/e2e/solutions/Level8.json", Outcome::Win, "FoodCan", "FoodHome"},
    {9, "tests/e2e/solutions/Level9.json", Outcome::Win},
    {10, "tests/e2e/solutions/Level10.json", Outcome::Win, "Cushion2", "HeroSofa"},
    {11, "tests/e2e/solutions/Level11.json", Outcome::Win},
    {12, "tests/e2e/solutions/Level12.json", Outcome::Win},
    {13, "tests/e2e/solutions/Level13.json", Outcome::Win},
    {14, "tests/e2e/solutions/Level14.json", Outcome::Win},
    // Through the hoop (the ball rolls on out of the picture).
    {15, "tests/e2e/solutions/Level15.json", Outcome::Win},
    {16, "tests/e2e/solutions/Level16.json", Outcome::Win, "Bird", "BirdOn"},
    {17, "tests/e2e/solutions/Level17.json", Outcome::Win},
    {18, "tests/e2e/solutions/Level18.json", Outcome::Win, "Kitty", "KittyIn"},
    {19, "tests/e2e/solutions/Level19.json", Outcome::Win},
    {20, "tests/e2e/solutions/Level20.json", Outcome::Win},
    {21, "tests/e2e/solutions/Level21.json", Outcome::Win},
    {22, "tests/e2e/solutions/Level22.json", Outcome::Win},
    {23, "tests/e2e/solutions/Level23.json", Outcome::Win},
    {24, "tests/e2e/solutions/Level24.json", Outcome::Win},
    {25, "tests/e2e/solutions/Level25.json", Outcome::Win},
    {26, "tests/e2e/solutions/Level26.json", Outcome::Win},
    {27, "tests/e2e/solutions/Level27.json", Outcome::Win},
    {28, "tests/e2e/solutions/Level28.json", Outcome::Win},
    {29, "tests/e2e/solutions/Level29.json", Outcome::Win},
    {30, "tests/e2e/solutions/Level30.json", Outcome::Win},
    {2, "tests/e2e/solutions/lose/Level2.json", Outcome::Lose, "OilCan", "FireTarget"},
    // Out of strokes: the fourth release loses the level.
    {15, "tests/e2e/solutions/lose/Level15.json", Outcome::Lose, "Ball", "BallSpot"},
    // A late shot, and the wrong option.
    {20, "tests/e2e/solutions/lose/Level20.json", Outcome::Lose},
    {27, "tests/e2e/solutions/lose/Level27.json", Outcome::Lose},
    {28, "tests/e2e/solutions/lose/Level28.json", Outcome::Lose},
    // Near misses.
    {7, "tests/e2e/solutions/wrong/Level7.json", Outcome::Unsolved},
    {8, "tests/e2e/solutions/wrong/Level8.json", Outcome::Unsolved},
    {9, "tests/e2e/solutions/wrong/Level9.json", Outcome::Unsolved},
    {10, "tests/e2e/solutions/wrong/Level10.json", Outcome::Unsolved},
    {11, "tests/e2e/solutions/wrong/Level11.json", Outcome::Unsolved},
    {12, "tests/e2e/solutions/wrong/Level12.json", Outcome::Unsolved},
    {13, "tests/e2e/solutions/wrong/Level13.json", Outcome::Unsolved},
    {14, "tests/e2e/solutions/wrong/Level14.json", Outcome::Unsolved},
    {15, "tests/e2e/solutions/wrong/Level15.json", Outcome::Unsolved},
    {16, "tests/e2e/solutions/wrong/Level16.json", Outcome::Unsolved},
    {17, "tests/e2e/solutions/wrong/Level17.json", Outcome::Unsolved},
    {18, "tests/e2e/solutions/wrong/Level18.json", Outcome::Unsolved},
    {19, "tests/e2e/solutions/wrong/Level19.json", Outcome::Unsolved},
    {21, "tests/e2e/solutions/wrong/Level21.json", Outcome::Unsolved},
    {22, "tests/e2e/solutions/wrong/Level22.json", Outcome::Unsolved},
    {23, "tests/e2e/solutions/wrong/Level23.json", Outcome::Unsolved},
    {24, "tests/e2e/solutions/wrong/Level24.json", Outcome::Unsolved},
    {25, "tests/e2e/solutions/wrong/Level25.json", Outcome::Unsolved},
    {26, "tests/e2e/solutions/wrong/Level26.json", Outcome::Unsolved},
};

class ShippedLevelSolutionTest : public ::testing::TestWithParam<LevelRun>, public levelstage::ShippedLevelStage {
protected:
  void SetUp() override {
    BuildStage();
    // The option panels, chats and the points grid take their touches through the UI.
    events = std::make_unique<engine::ui::EventSystem>(*fingers);
    for (const char* key :
         {EventKey::StartPlaying, EventKey::StopPlaying, EventKey::LevelComplete, EventKey::GameOver}) {
      framework::EventBus::AddListener(key, framework::Callback<>([this, key] {
                                         signals.push_back({key, engine::Time::FrameCount()});
                                       }));
    }
  }
  void TearDown() override {
    events.reset();
    TearDownStage();
  }

  bool StartLevel(int level) { return RunLevelScript(level, "Pirate"); }

  // Steps frames until a signal of `keys` has been broadcast or the budget is spent.
  void StepUntil(const std::set<std::string>& keys, int budget) {
    for (int i = 0; i < budget && !Seen(keys); ++i)
      engine->Step(kStep);
  }
  bool Seen(const std::set<std::string>& keys) const {
    for (const auto& signal : signals)
      if (keys.contains(signal.key)) return true;
    return false;
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& signal : signals)
      keys.push_back(signal.key);
    return keys;
  }

  struct Signal {
    std::string key;
    std::int64_t frame;
  };
  std::vector<Signal> signals;
  std::unique_ptr<engine::ui::EventSystem> events;
};

TEST_P(ShippedLevelSolutionTest, TheRecordedInputsEndTheLevelAsRecorded) {
  const LevelRun& run = GetParam();
  engine::LogCapture log;
  ASSERT_TRUE(StartLevel(run.level)) << (log.Lines().empty() ? "" : log.Lines().back().text);

  // The solution starts on the frame after the level starts playing.
  StepUntil({EventKey::StartPlaying}, kFramesToStart);
  ASSERT_TRUE(Seen({EventKey::StartPlaying})) << "the cut-scene never ends";
  EXPECT_FALSE(Seen({EventKey::StopPlaying, EventKey::LevelComplete, EventKey::GameOver}))
      << ::testing::PrintToString(Keys());
  std::unique_ptr<engine::ScriptedInputSource> inputs =
      engine::ParseInputScript(testsupport::ReadSourceFile(run.inputs), run.inputs);
  ASSERT_NE(inputs, nullptr);
  inputs->OffsetFrames(engine::Time::FrameCount());
  std::int64_t firstTapOnNext = 0;
  for (const auto& e : inputs->Events()) {
    if (e.event.phase == engine::FingerPhase::Down && e.event.screen.x == kNextX && e.event.screen.y == kNextY) {
      firstTapOnNext = e.frame;
      break;
    }
  }
  fingers->SetSource(std::move(inputs));

  StepUntil({EventKey::LevelComplete, EventKey::GameOver}, kFramesToEnd);
  // Whatever the ending does next (the level-complete screen, the game-over screen) is not
  // the level's: more frames must bring no other signal. A lost level is only reloaded
  // after the game-over countdown, so until then its script must not go on to a win.
  const int after = run.outcome == Outcome::Lose ? kFramesAfterALoss : 30;
  for (int i = 0; i < after; ++i)
    engine->Step(1.0f / 60.0f);

  if (run.outcome == Outcome::Win) {
    EXPECT_THAT(Keys(), ::testing::ElementsAre(EventKey::StartPlaying, EventKey::StopPlaying, EventKey::LevelComplete));
    // A tap on Next before the screen is up would be lost, and so would anything a run puts
    // before it (the coin video's button).
    const std::int64_t screenUp =
        signals.back().frame + static_cast<std::int64_t>(level::GameplayScene::kLevelCompleteDelayMs * 60 / 1000);
    EXPECT_GT(firstTapOnNext, screenUp) << "the taps on Next start during the closing cut-scene";
  } else if (run.outcome == Outcome::Lose) {
    // A losing cut-scene may take the controls away first.
    EXPECT_THAT(Keys(), ::testing::AnyOf(
                            ::testing::ElementsAre(EventKey::StartPlaying, EventKey::GameOver),
                            ::testing::ElementsAre(EventKey::StartPlaying, EventKey::StopPlaying, EventKey::GameOver)));
  } else {
    EXPECT_THAT(Keys(), ::testing::ElementsAre(EventKey::StartPlaying));
  }
  if (run.actor) {
    ASSERT_TRUE(world->HasActor(run.actor)) << run.actor;
    const engine::Vec3 at = world->FindActor(run.actor)->Transform()->Position();
    const engine::Vec3 point = world->FindPoint(run.point).Position();
    EXPECT_NEAR(at.x, point.x, kResting) << run.actor;
    EXPECT_NEAR(at.y, point.y, kResting) << run.actor;
  }
  for (const auto& line : log.Lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelSolutionTest, ::testing::ValuesIn(kRuns), [](const auto& info) {
  const char* ending = info.param.outcome == Outcome::Win    ? "Won"
                       : info.param.outcome == Outcome::Lose ? "Lost"
                                                             : "Missed";
  return "Level" + std::to_string(info.param.level) + ending;
});

// Every released level has a run above that wins it: a new level needs its solution.
TEST(ShippedLevelSolutions, CoverEveryReleasedLevel) {
  testsupport::EngineState state;
  game::GameModels::RegisterRecords();
  auto sheet = testsupport::LoadShippedGameData();
  ASSERT_NE(sheet, nullptr);
  game::WorldRepository worlds(sheet->GetSheet<game::WorldData>());
  std::set<std::string> won;
  for (const LevelRun& run : kRuns)
    if (run.outcome == Outcome::Win) won.insert(std::to_string(run.level));
  for (const auto& row : worlds.Worlds()) {
    if (row->Id() == "0") continue; // the mansion intro is no puzzle
    EXPECT_TRUE(won.contains(row->Id())) << "no recorded solution for level " << row->Id();
  }
}

} // namespace
