/*
 * Boots the game from a save the test supplies and brings it into the mansion scene, where
 * SceneScreen reaches the screens. Scene routes, loaders and the list of scenes are set before
 * Boot, and what is registered in static places is cleared again in TearDown so that it does not
 * leak into the next test. Toasts are collected from the pool's spawn event as they appear, and
 * saved data is read back from the save file rather than from memory.
 */
#pragma once

// The menu of the screens' fixture with the mansion installed as the game installs it: the
// mansion screen in the menu, the mansion scene (BuildMansionScene over the shipped
// templates) behind the level complete screen's routes, and the offscreen backend when a
// test draws pixels.

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/path/WaypointPath.h"
#include "engine/render/SortingLayers.h"
#include "engine/storage/SaveFiles.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "game/save/GameSaveVer0.h"
#include "game/scenes/SceneRoutes.h"
#include "mansion/scene/MansionComponents.h"
#include "mansion/scene/MansionScene.h"
#include "mansion/scene/MansionSceneContent.h"
#include "mansion/screen/MansionPresenter.h"
#include "screens/MenuFixture.h"
#include "screens/home/HomePresenter.h"
#include "screens/home/MenuMansionScreens.h"
#include "screens/levelcomplete/LevelCompletePresenter.h"

namespace mansiontest {

using screens::menutest::GameplayStub;
using screens::menutest::Player;

class MansionTest : public screens::menutest::MenuTest {
protected:
  // The base goes first, since the additions below build on the harness it prepares.
  void SetUp() override {
    MenuTest::SetUp();
    engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
    mansion::RegisterMansionComponents();
    mansion::InstallMansionRoutes();
    game::SceneRoutes::Set<GameplayStub, game::MenuScene>();
    // This is only stored here and called by the harness later. "Mansion" in this list has to
    // match the name registered with the loader below, or the scene would have no content builder.
    h.options().extra = [](engine::Scene&, game::GameContext& context) {
      context.SetSceneData({testsupport::GameContextHarness::SceneEntry<testsupport::IdleScene>("Boot"),
                            testsupport::GameContextHarness::SceneEntry<GameplayStub>("Gameplay"),
                            testsupport::GameContextHarness::SceneEntry<game::MenuScene>("Menu"),
                            testsupport::GameContextHarness::SceneEntry<mansion::MansionScene>("Mansion")});
    };
    h.loader.Register("Mansion", [](engine::Scene& scene) { mansion::BuildMansionScene(scene); });
    // A toast is noted when it spawns, which may be before its text is set, so the object is kept
    // and its text read later. The callback captures the fixture; the subscription is held as a
    // member beside it.
    toastTexts = framework::PoolManager::OnSpawnEvent.Subscribe([this](engine::GameObject* object) {
      if (auto* toast = object->GetComponent<screens::AutoHideNotificationDialog>()) shownToasts.emplace_back(toast);
    });
  }
  // The routes and screens are static, so they are undone while the base fixture still stands.
  void TearDown() override {
    screens::MenuMansionScreens::Clear();
    screens::LevelCompletePresenter::SetMansionScene(std::nullopt);
    game::SceneRoutes::Clear();
    MenuTest::TearDown();
  }

  // The text of the last toast opened, once its text is set.
  std::string LastToastText() const {
    // Searches from the newest toast backwards and skips those already destroyed or without a text
    // element. With none left the result is an empty string.
    for (auto it = shownToasts.rbegin(); it != shownToasts.rend(); ++it)
      if (*it && (*it)->TextUi()) return (*it)->TextUi()->GetText();
    return {};
  }
  nlohmann::ordered_json SavedPlayer() const {
    nlohmann::ordered_json root;
    // Reads what really reached the save slot, with the game's own save settings. A failed load
    // fails the test but does not stop it.
    EXPECT_TRUE(engine::SaveFiles::Load("Save0", root, game::SaveSettingsVer0::SaveGameSettings()).Ok());
    return root["PlayerSave"];
  }
  // The analytics parameter of a logged event, or nothing.
  static std::optional<std::string> Param(const engine::sdk::StandInAnalyticsSdk::LoggedEvent& event,
                                          const std::string& name) {
    for (const auto& [key, value] : event.parameters)
      if (key == name) return value;
    return std::nullopt;
  }

  // The menu's mansion screen.
  std::shared_ptr<mansion::MansionPresenter> MenuMansion() const { return Screen<mansion::MansionPresenter>(); }

  // Boots with `save` and enters the mansion scene, after `remember` has left its record.
  template <class F> void OpenTheMansionScene(const nlohmann::ordered_json& save, F remember) {
    // A fatal check here ends only this function, not the calling test, so callers still check the
    // screens they fetch afterwards.
    ASSERT_TRUE(h.WriteSave(save));
    ASSERT_TRUE(h.Boot());
    if (h.dialogManager) screens::AddCommonScreenDialogs(*h.dialogManager);
    // Must stay between Boot, which creates the context, and the load, whose scene reads the
    // record to choose its screen.
    remember(h.context->ShortTermMemory());
    h.context->LoadSceneAsync<mansion::MansionScene>();
    // Loading is asynchronous: for some frames the current controller is still the old scene, so
    // the type and the entered state are both awaited.
    ASSERT_TRUE(FramesUntil([this] { return MansionScene() && MansionScene()->IsEnter(); }))
        << "the mansion scene is entered";
    // Animations are therefore already under way when a test gets control; a zoom, for example,
    // has left its starting size.
    h.Frames(2);
  }
  void OpenTheMansionScene(const nlohmann::ordered_json& save) {
    OpenTheMansionScene(save, [](framework::ShortTermMemory&) {});
  }
  mansion::MansionScene* MansionScene() const {
    // Gives null while another scene is current, so it can be polled during a load. It needs a
    // booted context.
    return dynamic_cast<mansion::MansionScene*>(&h.context->CurrentSceneController());
  }
  framework::BaseScenePresenter<>* MansionScenePresenter() const {
    mansion::MansionScene* scene = MansionScene();
    // The qualified name picks the base controller's version, which gives the general presenter
    // type returned here.
    return scene ? scene->framework::BaseSceneController<>::ScenePresenter() : nullptr;
  }
  std::vector<engine::Ref<screens::AutoHideNotificationDialog>> shownToasts;
  engine::Subscription toastTexts;

  template <class T> std::shared_ptr<T> SceneScreen() const {
    framework::BaseScenePresenter<>* presenter = MansionScenePresenter();
    // Asks before fetching, so a screen the scene did not create gives null. Tests use that null
    // to prove that a screen is absent.
    return presenter && presenter->HasViewPresenter<T>() ? presenter->GetViewPresenter<T>() : nullptr;
  }
};

} // namespace mansiontest
