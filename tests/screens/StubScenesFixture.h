#pragma once

// A game context booted over the SDK stand-ins in an idle boot scene whose scene presenter
// hosts the screen under test, with stub gameplay and menu scenes that count their entries.

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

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
#include "screens/common/SceneRoutes.h"
#include "support/ProcessState.h"
#include "support/TempDir.h"

namespace screens::stubscenes {

using namespace std::chrono_literals;

// A scene change with nothing to preload takes a little over a second.
constexpr int kSceneChangeFrames = 120;

inline int g_gameplayEntries = 0;
inline int g_menuEntries = 0;

class ScenePresenterStub final : public framework::BaseScenePresenter<> {};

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

inline engine::TemplateRef Null(const char* name, bool loading) {
  return engine::Template::FromBuilder(name, [loading](engine::GameObject& root) {
    if (loading) {
      root.AddComponent<framework::NullLoadingScene>();
    } else {
      root.AddComponent<framework::NullSceneTransition>();
    }
  });
}

template <class T> std::shared_ptr<const framework::SceneData> Scene(const char* name) {
  return framework::SceneData::Of<T>(name, Null("L", true), Null("T", false), Null("T", false));
}

class StubScenesTest : public ::testing::Test {
protected:
protected:
  void SetUp() override {
    if (!engine::ComponentRegistry::Global().Contains("Canvas")) engine::RegisterEngineComponents();
    framework::RegisterDialogComponents();
    RegisterCommonScreenComponents();
    engine::Clock::SetSource([this] { return now; });
    remote = std::make_shared<engine::sdk::StandInRemoteConfigSdk>();
    remote->SetLatency(0ms);
    engine::sdk::IRemoteConfigSdk::SetInstance(remote);
    ads = std::make_shared<engine::sdk::StandInAdsSdk>();
    ads->Attach(engine);
    SceneRoutes::Set<GameplayStub, MenuStub>();
    g_gameplayEntries = 0;
    g_menuEntries = 0;
  }
  void TearDown() override {
    ads->Detach();
    SceneRoutes::Clear();
  }

  void Boot() {
    loader.Register("Boot", [this](engine::Scene& scene) {
      engine::GameObject* object = scene.CreateGameObject("GameContext");
      auto* made = object->AddComponent<game::GameContext>();
      made->SetAdsSdk(ads);
      made->SetAnalyticsSdk(std::make_shared<engine::sdk::StandInAnalyticsSdk>());
      made->SetSceneData({Scene<IdleScene>("Boot"), Scene<GameplayStub>("Gameplay"), Scene<MenuStub>("Menu")});
      made->SetStartingScene<IdleScene>();
      context = engine::Ref<game::GameContext>(made);
      engine::GameObject* root = scene.CreateGameObject("Scene");
      root->AddComponent<engine::ui::Canvas>();
      auto* controller = root->AddComponent<IdleScene>();
      scenePresenter = root->AddComponent<ScenePresenterStub>();
      controller->SetScenePresenter(scenePresenter.Get());
    });
    loader.Register("Gameplay",
                    [](engine::Scene& scene) { scene.CreateGameObject("S")->AddComponent<GameplayStub>(); });
    loader.Register("Menu", [](engine::Scene& scene) { scene.CreateGameObject("S")->AddComponent<MenuStub>(); });
    loader.LoadSceneAsync("Boot");
    Frames(30);
    ASSERT_TRUE(context.Get() && context->IsInitialized());
    ASSERT_TRUE(scenePresenter.Get());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Step(1.0f / 60.0f);
      now += 16667us;
    }
  }

  testsupport::TempDir dir;
  engine::UtcTime now = *engine::Clock::ParseIso8601("2026-03-10T10:00:00Z");
  engine::Engine engine;
  engine::SceneLoader loader{engine};
  engine::Application app;
  std::shared_ptr<engine::sdk::StandInRemoteConfigSdk> remote;
  std::shared_ptr<engine::sdk::StandInAdsSdk> ads;
  engine::Ref<game::GameContext> context;
  engine::Ref<ScenePresenterStub> scenePresenter;
  testsupport::ProcessState state_{dir.Path()};
};

} // namespace screens::stubscenes
