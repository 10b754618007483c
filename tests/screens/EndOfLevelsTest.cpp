/*
 * Exercises the screen shown after the last level: replaying the game from level 1, or going home
 * to the menu. Each test boots the stub scenes, sets a high level and then presses a button or
 * calls its handler. Replay changes the player data, the level progression and the save file
 * within the call itself, while the scene change needs further frames. That is why numbers are
 * checked at once and scene entries only after kSceneChangeFrames.
 */
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "StubScenesFixture.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/Application.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"
#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFiles.h"
#include "engine/storage/Storage.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Canvas.h"
#include "framework/EventBus.h"
#include "framework/ServiceLocator.h"
#include "framework/context/SceneData.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/dialogs/DialogComponents.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/transitions/NullLoadingScene.h"
#include "framework/transitions/NullSceneTransition.h"
#include "game/context/GameContext.h"
#include "game/save/GameSaveVer0.h"
#include "screens/common/CommonScreenComponents.h"
#include "screens/common/SceneRoutes.h"
#include "screens/endlevels/EndGamePresenter.h"
#include "support/TempDir.h"

namespace screens {
namespace {

using namespace stubscenes;

class EndOfLevelsTest : public StubScenesTest {
protected:
  std::shared_ptr<EndGamePresenter> Screen() {
    return EndGamePresenter::GetOrCreate(*scenePresenter, context->PlayerData(), context->LevelProgression(),
                                         context->SaveManager());
  }
  // Reads the stage from the stored save and not from the live context, so it proves that the
  // replay was written out. It loads with the game's own save settings. The load is checked with
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  int SavedStage() {
    nlohmann::ordered_json root;
    EXPECT_TRUE(engine::SaveFiles::Load("Save0", root, game::SaveSettingsVer0::SaveGameSettings()).Ok());
    return root["PlayerSave"]["CurrentStageId"].get<int>();
  }
};

TEST_F(EndOfLevelsTest, ReplayStartsTheWholeGameAgainFromLevelOne) {
  Boot();
  game::LevelProgression& progression = context->LevelProgression();
  // Starting from a high level makes the later 1 a real change made by the replay.
  progression.SetCurrentLevelId(progression.NumberOfLevels() - 1);
  auto screen = Screen();
  ASSERT_NE(screen, nullptr);
  screen->Show();
  ASSERT_TRUE(screen->View()->IsShowing());
  ASSERT_NE(screen->View()->ReplayButton(), nullptr);

  screen->View()->ReplayButton()->onClick.Invoke();
  EXPECT_EQ(context->PlayerData().ReplayCount, 1);
  EXPECT_EQ(context->PlayerData().CurrentLevelId, 1);
  EXPECT_EQ(progression.CurrentStageId(), 1);
  EXPECT_EQ(SavedStage(), 1);
  Frames(kSceneChangeFrames);
  EXPECT_EQ(g_gameplayEntries, 1);
  // The replay goes straight into gameplay without passing through the menu.
  EXPECT_EQ(g_menuEntries, 0);
}

TEST_F(EndOfLevelsTest, ReplayingTwiceCountsTwoReplays) {
  Boot();
  game::LevelProgression& progression = context->LevelProgression();
  // No frames run between the rounds, so both use the same scene and the same screen. The level is
  // raised again each time, so every round has something to reset.
  for (int round = 1; round <= 2; ++round) {
    progression.SetCurrentLevelId(progression.NumberOfLevels() - 1);
    Screen()->ReplayHandler();
    EXPECT_EQ(context->PlayerData().ReplayCount, round);
    EXPECT_EQ(progression.CurrentStageId(), 1);
  }
}

TEST_F(EndOfLevelsTest, AReplayAfterTheLevelSelectionWasHighIsStillSavedAtLevelOne) {
  Boot();
  game::LevelProgression& progression = context->LevelProgression();
  progression.SetCurrentLevelId(12);
  // The selected level is kept apart from the current one. The replay must bring both back to 1,
  // and the save must show 1 too.
  progression.SetCurrentSelectLevelId(12);
  Screen()->ReplayHandler();
  EXPECT_EQ(progression.CurrentSelectLevelId(), 1);
  EXPECT_EQ(SavedStage(), 1);
}

TEST_F(EndOfLevelsTest, HomeGoesToTheMenuAndChangesNothing) {
  Boot();
  game::LevelProgression& progression = context->LevelProgression();
  progression.SetCurrentLevelId(12);
  auto screen = Screen();
  screen->Show();
  screen->View()->HomeButton()->onClick.Invoke();
  Frames(kSceneChangeFrames);
  EXPECT_EQ(g_menuEntries, 1);
  // Home only changes the scene: no replay is counted and the player stays at level 12.
  EXPECT_EQ(context->PlayerData().ReplayCount, 0);
  EXPECT_EQ(progression.CurrentStageId(), 12);
}

TEST_F(EndOfLevelsTest, TheSceneKeepsOneScreenAndHandsItOutAgain) {
  Boot();
  auto first = Screen();
  auto second = Screen();
  // Compares the pointers, so this means one and the same object and not two equal ones. It comes
  // back already initialized, without the test doing so.
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first->Initialized());
}

TEST_F(EndOfLevelsTest, WithoutARouteNothingLoadsAndItIsLogged) {
  Boot();
  // Cleared only after Boot, so the scenes start normally and just the click finds no route to the
  // menu.
  SceneRoutes::Clear();
  engine::LogCapture log;
  Screen()->ClickHomeHandler();
  Frames(kSceneChangeFrames);
  EXPECT_EQ(g_menuEntries, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No menu scene"));
}

} // namespace
} // namespace screens
