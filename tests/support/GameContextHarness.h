#pragma once

// The game context booted for a test: the real engine, scene loader and application, a
// fresh data folder, a clock the test moves, and the ad, analytics and remote-config
// stand-ins. Boot() loads a "Boot" scene holding the context and an idle controller. The
// process-wide state and the scene routes are put back around it (GameState).

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scenes/Application.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"
#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"
#include "engine/storage/SaveFiles.h"
#include "engine/templates/Templates.h"
#include "framework/context/SceneData.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/transitions/NullLoadingScene.h"
#include "framework/transitions/NullSceneTransition.h"
#include "game/context/GameContext.h"
#include "game/save/GameSaveVer0.h"
#include "support/GameState.h"
#include "support/TempDir.h"

namespace testsupport {

// Stays in the boot scene: the context's own life is what is under test.
class IdleScene : public framework::BaseSceneController<game::GameContext> {
public:
  void RequestAssets() override {}
};

struct GameContextHarnessOptions {
  bool debugBuild = false;
  std::string start = "2026-03-10T19:59:00Z";
  double adLoadLatency = 0.1;
  double adShowDuration = 1.0;
  // The shipped dialog manager under the context, as the game has it.
  bool dialogs = false;
  // More objects for the boot scene, made after the context.
  std::function<void(engine::Scene&, game::GameContext&)> extra;
  // In place of the idle boot scene: gives the context its scene table and starting scene
  // and makes the boot scene's controller.
  std::function<void(engine::Scene&, game::GameContext&)> bootScene;
};

class GameContextHarness {
public:
  using Options = GameContextHarnessOptions;

  explicit GameContextHarness(Options options = {}) : options_(std::move(options)) {
    now = *engine::Clock::ParseIso8601(options_.start);
    engine::Clock::SetSource([this] { return now; });
    remote = std::make_shared<engine::sdk::StandInRemoteConfigSdk>();
    remote->SetLatency(std::chrono::milliseconds(0));
    engine::sdk::IRemoteConfigSdk::SetInstance(remote);
    engine::sdk::AdsSdkOptions ads;
    ads.loadLatency = options_.adLoadLatency;
    ads.showDuration = options_.adShowDuration;
    this->ads = std::make_shared<engine::sdk::StandInAdsSdk>(ads);
    this->ads->Attach(engine);
    analytics = std::make_shared<engine::sdk::StandInAnalyticsSdk>();
  }
  ~GameContextHarness() { ads->Detach(); }
  // Read by Boot: set them before it.
  Options& options() { return options_; }

  GameContextHarness(const GameContextHarness&) = delete;
  GameContextHarness& operator=(const GameContextHarness&) = delete;

  // A save written before the start, as a previous run would have left it.
  bool WriteSave(const nlohmann::ordered_json& playerSave) {
    nlohmann::ordered_json root{{"PlayerSave", playerSave}};
    return engine::SaveFiles::Save("Save0", root, game::SaveSettingsVer0::SaveGameSettings()).Ok();
  }

  // True once the context has initialized.
  bool Boot() {
    StartBoot();
    Frames(20);
    return context.Get() && context->IsInitialized();
  }

  // Asks for the boot scene; the frames that load it and initialize the context are the
  // caller's.
  void StartBoot() {
    loader.Register("Boot", [this](engine::Scene& scene) {
      engine::GameObject* object = scene.CreateGameObject("GameContext");
      auto* made = object->AddComponent<game::GameContext>();
      made->SetAdsSdk(ads);
      made->SetAnalyticsSdk(analytics);
      made->SetDebugBuild(options_.debugBuild);
      if (options_.dialogs) {
        engine::GameObject* manager =
            engine::Templates::Instantiate("Templates/Dialogs/DialogManager", object->GetTransform());
        dialogManager = manager ? manager->GetComponent<framework::DialogManager>() : nullptr;
        made->SetDialogManager(dialogManager);
      }
      if (options_.bootScene) {
        options_.bootScene(scene, *made);
      } else {
        made->SetSceneData({SceneEntry<IdleScene>("Boot")});
        made->SetStartingScene<IdleScene>();
      }
      if (options_.extra) options_.extra(scene, *made);
      context = engine::Ref<game::GameContext>(made);
      if (!options_.bootScene) scene.CreateGameObject("Scene")->AddComponent<IdleScene>();
    });
    loader.LoadSceneAsync("Boot");
  }

  // Frames of 1/60 s; the clock moves with them.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Step(1.0f / 60.0f);
      now += std::chrono::microseconds(16667);
    }
  }

  TempDir dir;
  engine::UtcTime now;
  engine::Engine engine;
  engine::SceneLoader loader{engine};
  engine::Application app;
  std::shared_ptr<engine::sdk::StandInRemoteConfigSdk> remote;
  std::shared_ptr<engine::sdk::StandInAdsSdk> ads;
  std::shared_ptr<engine::sdk::StandInAnalyticsSdk> analytics;
  engine::Ref<game::GameContext> context;
  framework::DialogManager* dialogManager = nullptr;

  // A scene table entry with the null loading screen and transitions.
  template <class TController> static std::shared_ptr<const framework::SceneData> SceneEntry(const char* name) {
    return framework::SceneData::Of<TController>(name, Null(true), Null(false), Null(false));
  }

private:
  static engine::TemplateRef Null(bool loading) {
    return engine::Template::FromBuilder(loading ? "NullLoading" : "NullTransition",
                                         [loading](engine::GameObject& root) {
                                           if (loading) {
                                             root.AddComponent<framework::NullLoadingScene>();
                                           } else {
                                             root.AddComponent<framework::NullSceneTransition>();
                                           }
                                         });
  }

  Options options_;
  GameState state_{dir.Path()};
};

} // namespace testsupport
