/*
 * Opens the menu on a chosen save and drives it with simulated touches, so a tap passes through
 * raycasts and event dispatch as it would in play. SetUp prepares registries, routes, the renderer
 * and the input queue; OpenTheMenu then writes the save, boots and waits until the menu is
 * entered. From there Tap, Screen and FramesUntil act on whichever scene is current. The
 * registries, templates, routes and entry counter are static, so SetUp and TearDown bring them to
 * a known state around each test.
 */
#pragma once

// The real menu scene (BuildMenuScene and its shipped templates) over a game context booted
// on the SDK stand-ins, with a gameplay scene that only counts its entries. Fingers go
// through the UI's event system as a player's would; a renderer (null unless a test asks
// for pixels) lets the screens load their pictures.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/FingerEvent.h"
#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Templates.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/dialogs/BaseModalDialog.h"
#include "framework/dialogs/DialogComponents.h"
#include "framework/pool/PoolManager.h"
#include "game/context/GameContext.h"
#include "game/scenes/MenuScene.h"
#include "screens/common/AutoHideNotificationDialog.h"
#include "screens/common/CommonScreenComponents.h"
#include "screens/common/SceneRoutes.h"
#include "screens/home/MenuPresenter.h"
#include "screens/home/MenuSceneContent.h"
#include "screens/levelcomplete/ResultScreenComponents.h"
#include "services/vibration/EventVibration.h"
#include "support/GameContextHarness.h"

namespace screens::menutest {

// Kept outside the stub because each load of the gameplay scene creates a new instance. SetUp sets
// it to zero.
inline int g_gameplayEntries = 0;

class GameplayStub : public framework::BaseSceneController<game::GameContext> {
public:
  void RequestAssets() override {}

protected:
  void OnEnter() override { ++g_gameplayEntries; }
};

// A returning player (second session) at `stage` in `language`, with `coins` of gold.
inline nlohmann::ordered_json Player(int stage, const char* language = "English", int coins = 0) {
  nlohmann::ordered_json player = {
      {"SessionCount", 2}, {"CurrentStageId", stage}, {"LanguageCurrent", language}, {"FirstSetLanguageOK", true}};
  if (coins > 0) player["CurrencySaves"] = nlohmann::ordered_json::array({{{"Type", "Gold"}, {"Amount", coins}}});
  return player;
}

class MenuTest : public ::testing::Test {
protected:
  static testsupport::GameContextHarness::Options HarnessOptions() {
    testsupport::GameContextHarness::Options options;
    options.start = "2026-03-10T10:00:00Z";
    options.adShowDuration = 0.5;
    options.dialogs = true;
    return options;
  }

  void SetUp() override {
    // Starts from empty resources even if an earlier test with another fixture left some loaded.
    engine::Resources::Reset();
    // The registry lives for the whole process, so later tests find the engine components already
    // there and do not register them again.
    if (!engine::ComponentRegistry::Global().Contains("Canvas")) engine::RegisterEngineComponents();
    engine::skeleton::RegisterSkeletonComponents();
    framework::RegisterDialogComponents();
    RegisterCommonScreenComponents();
    RegisterResultScreenComponents();
    if (!engine::ComponentRegistry::Global().Contains(services::EventVibration::TypeName))
      services::EventVibration::Register();
    // The extra sort order is static and would otherwise carry over from dialogs opened in earlier
    // tests.
    framework::BaseModalDialog::ResetAdditionalSortOrder();
    SceneRoutes::Set<GameplayStub, game::MenuScene>();
    g_gameplayEntries = 0;
    // MakeBackend is virtual and is called here rather than in a constructor, where an override in
    // a derived test would not be reached.
    renderer = std::make_unique<engine::Renderer>(h.engine, MakeBackend());
    auto source = std::make_unique<engine::QueuedInputSource>();
    // The plain pointer is taken before ownership moves to fingers, and it stays usable only while
    // fingers keeps this source.
    queue = source.get();
    fingers.SetSource(std::move(source));
    // Set before the boot, which is when the context needs its scene table. Menu and Gameplay are
    // also the names the loaders below are registered under.
    h.options().extra = [](engine::Scene&, game::GameContext& context) {
      context.SetSceneData({testsupport::GameContextHarness::SceneEntry<testsupport::IdleScene>("Boot"),
                            testsupport::GameContextHarness::SceneEntry<GameplayStub>("Gameplay"),
                            testsupport::GameContextHarness::SceneEntry<game::MenuScene>("Menu")});
    };
    h.loader.Register("Menu", [](engine::Scene& scene) { BuildMenuScene(scene); });
    h.loader.Register("Gameplay",
                      [](engine::Scene& scene) { scene.CreateGameObject("Gameplay")->AddComponent<GameplayStub>(); });
    toastSpawns = framework::PoolManager::OnSpawnEvent.Subscribe([this](engine::GameObject* object) {
      if (object->GetComponent<AutoHideNotificationDialog>()) ++toasts;
    });
  }
  void TearDown() override {
    // Routes and templates are static too, so they are dropped here to keep this test's scenes out
    // of the next one.
    SceneRoutes::Clear();
    engine::Templates::Reset();
    engine::Resources::Reset();
  }

  // The null backend unless a test draws pixels.
  virtual std::unique_ptr<engine::IRenderBackend> MakeBackend() {
    return std::make_unique<engine::NullRenderBackend>();
  }

  // Boots with `save` (none: a first start) and enters the menu scene.
  void OpenTheMenu(const std::optional<nlohmann::ordered_json>& save = Player(3)) {
    // The save has to be on disk before Boot reads it. Without one the game boots as it does on a
    // first start.
    if (save) {
      ASSERT_TRUE(h.WriteSave(*save));
    }
    ASSERT_TRUE(h.Boot());
    if (h.dialogManager) AddCommonScreenDialogs(*h.dialogManager);
    EnterTheMenu();
  }
  void EnterTheMenu() {
    h.context->LoadSceneAsync<game::MenuScene>();
    // Being the current scene is not enough: the wait also asks for IsEnter, so the screens are
    // not used while the scene is still loading.
    ASSERT_TRUE(FramesUntil([this] { return Menu() && Menu()->IsEnter(); })) << "the menu scene is entered";
    // Start of the new components, and the first layout.
    h.Frames(2);
  }

  // The condition is tested before each frame, so one that already holds costs no frames. It is
  // tested once more at the end, so a change made by the last frame still counts.
  template <class F> bool FramesUntil(F done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i)
      h.Frames(1);
    return done();
  }

  // Null while another scene is current, such as gameplay after the play button, and Presenter and
  // Screen then return null as well.
  game::MenuScene* Menu() const { return dynamic_cast<game::MenuScene*>(&h.context->CurrentSceneController()); }
  MenuPresenter* Presenter() const {
    game::MenuScene* menu = Menu();
    return menu ? dynamic_cast<MenuPresenter*>(menu->ScenePresenter()) : nullptr;
  }
  template <class T> std::shared_ptr<T> Screen() const {
    MenuPresenter* presenter = Presenter();
    return presenter && presenter->HasViewPresenter<T>() ? presenter->GetViewPresenter<T>() : nullptr;
  }
  game::GameContext& Context() const { return *h.context; }

  // The middle of an object's rectangle in screen pixels.
  static engine::Vec2 Middle(const engine::GameObject& object) {
    // Corners 0 and 2 are opposite each other, so their average is the centre: (100, 200) and
    // (300, 260) give (200, 230). The object must have a RectTransform.
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }

  // A finger down and up at the middle of the object, a frame each; the touch must reach
  // the object (or something inside it).
  void Tap(const engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    engine::ui::EventSystem::RaycastTop({0, 0});
    const engine::Vec2 at = Middle(*object);
    // Looks up what the touch will hit before sending it, so an object hidden under a dialog fails
    // with the name of what covers it instead of silently pressing something else.
    engine::GameObject* top = engine::ui::EventSystem::RaycastTop(at);
    ASSERT_NE(top, nullptr) << "nothing under " << object->Name();
    ASSERT_TRUE(top == object || top->GetTransform()->IsChildOf(object->GetTransform()))
        << top->Name() << " covers " << object->Name();
    TapAt(at);
  }
  // Lets a test pass a button or view directly. For a GameObject pointer the overload above is
  // chosen, because a plain function wins over an equally good template.
  template <class C> void Tap(const C* component) {
    ASSERT_NE(component, nullptr);
    Tap(component->Owner());
  }
  void TapAt(engine::Vec2 at) {
    // The press and the release each get a frame of their own, so the event system sees two
    // separate phases of the same finger.
    queue->Push({0, engine::FingerPhase::Down, at});
    h.Frames(1);
    queue->Push({0, engine::FingerPhase::Up, at});
    h.Frames(1);
  }

  // The order of these members matters: the renderer and fingers use the engine in h, and events
  // uses fingers. Destruction runs in reverse, so each goes before the thing it depends on.
  testsupport::GameContextHarness h{HarnessOptions()};
  std::unique_ptr<engine::Renderer> renderer;
  engine::Fingers fingers{h.engine};
  engine::ui::EventSystem events{fingers};
  engine::QueuedInputSource* queue = nullptr;
  engine::Subscription toastSpawns;
  int toasts = 0;
};

} // namespace screens::menutest
