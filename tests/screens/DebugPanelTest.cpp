/*
 * Drives the gameplay screen's debug panel over stub scenes: jumping to a typed level and
 * switching the game speed. Boot() has to run before Panel(), because the panel is built from the
 * booted scene's presenter and the game context. The effects are read back from the player data,
 * the level progression, the engine's time scale and the count of gameplay scene entries. Scene
 * changes take several frames, so entries are counted after kSceneChangeFrames.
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
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/Application.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"
#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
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
#include "screens/common/CommonScreenComponents.h"
#include "screens/common/GameplayDebugPresenter.h"
#include "screens/common/SceneRoutes.h"
#include "support/TempDir.h"

namespace screens {
namespace {

using namespace stubscenes;

class DebugPanelTest : public StubScenesTest {
protected:
  // The panel as a development build would put it on the gameplay screen.
  std::shared_ptr<GameplayDebugPresenter> Panel() {
    engine::ui::RectTransform* rect =
        scenePresenter->AddViewDynamic(engine::Templates::Load(GameplayDebugPresenter::kViewTemplate));
    EXPECT_NE(rect, nullptr);
    auto panel = std::make_shared<GameplayDebugPresenter>(*scenePresenter, rect->GetTransform(), context->PlayerData(),
                                                          context->LevelProgression());
    // The presenter is handed to the scene's presenter before it is shown.
    scenePresenter->AddViewPresenter(panel);
    panel->Show();
    return panel;
  }
};

TEST_F(DebugPanelTest, ShowingPutsTheCurrentLevelInTheInput) {
  Boot();
  // Set before Panel(), which ends in Show(): showing is what copies the level into the input.
  context->LevelProgression().SetCurrentLevelId(7);
  auto panel = Panel();
  EXPECT_EQ(panel->View()->InputText(), "7");
}

TEST_F(DebugPanelTest, ReloadJumpsToTheTypedLevel) {
  Boot();
  auto panel = Panel();
  panel->View()->SetInputText("5");
  engine::Transform* reload = panel->View()->GetTransform()->Find("Panel/Reload");
  ASSERT_NE(reload, nullptr);
  // Clicked through the button and not by calling the handler, so the template's node path and the
  // button's wiring are tested too.
  reload->Owner()->GetComponent<engine::ui::Button>()->onClick.Invoke();
  EXPECT_EQ(context->PlayerData().CurrentLevelId, 5);
  EXPECT_EQ(context->LevelProgression().CurrentStageId(), 5);
  Frames(kSceneChangeFrames);
  EXPECT_EQ(g_gameplayEntries, 1);
}

// The fixture already derives from the test base class, so only the parameter interface is added
// to it.
class DebugPanelInputTest : public DebugPanelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DebugPanelInputTest, TextThatIsNoLevelChangesNothing) {
  Boot();
  // Level 4 is valid and matches none of the inputs, so a wrongly accepted text would show in both
  // numbers.
  context->LevelProgression().SetCurrentLevelId(4);
  auto panel = Panel();
  engine::LogCapture log;
  // Text fails either as a number ("3x" and "1.5" have characters left over) or by its range: 0
  // and 31 lie just outside 1 .. 30, and 99999999999 does not fit a 32-bit integer.
  panel->ReloadLevelHandler(GetParam());
  EXPECT_EQ(context->PlayerData().CurrentLevelId, 4);
  EXPECT_EQ(context->LevelProgression().CurrentStageId(), 4);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Debug reload"));
  // As long as a real reload would need, so a count of 0 means that none was started and not that
  // one is still under way.
  Frames(kSceneChangeFrames);
  EXPECT_EQ(g_gameplayEntries, 0);
}

// The game's levels are 1 to 30.
INSTANTIATE_TEST_SUITE_P(Inputs, DebugPanelInputTest,
                         ::testing::Values("", "abc", "3x", "1.5", "0", "-2", "31", "99999999999"));

TEST_F(DebugPanelTest, SkipTogglesFastTime) {
  Boot();
  auto panel = Panel();
  engine::Transform* skip = panel->View()->GetTransform()->Find("Panel/Skip");
  ASSERT_NE(skip, nullptr);
  auto* button = skip->Owner()->GetComponent<engine::ui::Button>();
  // From a scale of 1 the click goes to the panel's skip speed, and the second click goes back to
  // 1.
  button->onClick.Invoke();
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), panel->View()->SpeedSkip());
  button->onClick.Invoke();
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  // Any speed but 1 goes back to 1.
  engine::Time::SetTimeScale(0.5f);
  button->onClick.Invoke();
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

} // namespace
} // namespace screens
