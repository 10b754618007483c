/*
 * Gives screen tests a running game context without the real scenes. A test derives from
 * StubScenesTest and calls Boot, which registers the stub scenes, starts the harness and steps
 * frames until the context and the scene presenter exist. Screens then live under that presenter,
 * and a scene change they ask for ends in a stub whose OnEnter raises a global counter. The
 * counters are shared by the whole process, so SetUp clears them for each test.
 */
#pragma once

// A game context booted over the SDK stand-ins in an idle boot scene whose scene presenter
// hosts the screen under test, with stub gameplay and menu scenes that count their entries.

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"
#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/ui/Canvas.h"
#include "framework/context/SceneData.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/dialogs/DialogComponents.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "game/context/GameContext.h"
#include "screens/common/CommonScreenComponents.h"
#include "screens/common/SceneRoutes.h"
#include "support/GameContextHarness.h"
#include "support/ScreenComponents.h"

namespace screens::stubscenes {

using namespace std::chrono_literals;

// A scene change with nothing to preload takes a little over a second.
constexpr int kSceneChangeFrames = 120;

// Inline, so each source file that includes this header shares one counter instead of defining its
// own.
inline int g_gameplayEntries = 0;
inline int g_menuEntries = 0;

class ScenePresenterStub final : public framework::BaseScenePresenter<> {};

// Requests no assets and, unlike the two stubs below, counts nothing, so booting into it leaves
// both counters at 0.
class IdleScene : public framework::BaseSceneController<game::GameContext> {
public:
  void RequestAssets() override {}
};
class GameplayStub : public framework::BaseSceneController<game::GameContext> {
public:
  void RequestAssets() override {}

protected:
  void OnEnter() override { ++g_gameplayEntries; }
};
class MenuStub : public framework::BaseSceneController<game::GameContext> {
public:
  void RequestAssets() override {}

protected:
  void OnEnter() override { ++g_menuEntries; }
};

// Ties a scene name to its controller type. The name has to match the one registered with the
// loader in Boot.
template <class T> std::shared_ptr<const framework::SceneData> Scene(const char* name) {
  return testsupport::GameContextHarness::SceneEntry<T>(name);
}

class StubScenesTest : public ::testing::Test {
protected:
  // Static because it feeds the initializer of h, which runs before the fixture is fully
  // constructed.
  static testsupport::GameContextHarness::Options HarnessOptions() {
    testsupport::GameContextHarness::Options options;
    options.start = "2026-03-10T10:00:00Z";
    // The stand-in's own timing.
    options.adLoadLatency = engine::sdk::AdsSdkOptions{}.loadLatency;
    options.adShowDuration = engine::sdk::AdsSdkOptions{}.showDuration;
    return options;
  }

  void SetUp() override {
    testsupport::RegisterScreenComponents();
    // Routes to gameplay and menu are pointed at the stubs, so code that changes scene by route
    // lands in them.
    SceneRoutes::Set<GameplayStub, MenuStub>();
    g_gameplayEntries = 0;
    g_menuEntries = 0;
  }

  // Not called from SetUp, so a test can still change the harness options first. A failed ASSERT
  // leaves only this method.
  void Boot() {
    // Runs during StartBoot, so it has to be set before that call. It captures this to hand the
    // presenter back to the fixture.
    h.options().bootScene = [this](engine::Scene& scene, game::GameContext& context) {
      context.SetSceneData({Scene<IdleScene>("Boot"), Scene<GameplayStub>("Gameplay"), Scene<MenuStub>("Menu")});
      context.SetStartingScene<IdleScene>();
      engine::GameObject* root = scene.CreateGameObject("Scene");
      root->AddComponent<engine::ui::Canvas>();
      auto* controller = root->AddComponent<IdleScene>();
      scenePresenter = root->AddComponent<ScenePresenterStub>();
      controller->SetScenePresenter(scenePresenter.Get());
    };
    h.loader.Register("Gameplay",
                      [](engine::Scene& scene) { scene.CreateGameObject("S")->AddComponent<GameplayStub>(); });
    h.loader.Register("Menu", [](engine::Scene& scene) { scene.CreateGameObject("S")->AddComponent<MenuStub>(); });
    h.StartBoot();
    Frames(30);
    ASSERT_TRUE(context.Get() && context->IsInitialized());
    ASSERT_TRUE(scenePresenter.Get());
  }
  void Frames(int n) { h.Frames(n); }

  testsupport::GameContextHarness h{HarnessOptions()};
  // An alias into the harness, so h has to stay declared above it.
  engine::Ref<game::GameContext>& context = h.context;
  engine::Ref<ScenePresenterStub> scenePresenter;
};

} // namespace screens::stubscenes
