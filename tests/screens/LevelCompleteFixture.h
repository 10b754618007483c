#pragma once

// The gameplay-like scene the level-end screens are tested in: the game context over the
// ad, analytics and remote-configuration stand-ins, and a scene whose presenter hosts the
// four screens and records what they ask of it.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/Application.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"
#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/Callback.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/context/SceneData.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/dialogs/BaseModalDialog.h"
#include "framework/dialogs/DialogComponents.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/pool/PoolManager.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/transitions/NullLoadingScene.h"
#include "framework/transitions/NullSceneTransition.h"
#include "game/context/GameContext.h"
#include "screens/common/AutoHideNotificationDialog.h"
#include "screens/common/CommonScreenComponents.h"
#include "screens/common/SceneRoutes.h"
#include "screens/gameover/GameOverPresenter.h"
#include "screens/hint/HintPresenter.h"
#include "screens/levelcomplete/LevelCompletePresenter.h"
#include "screens/levelcomplete/ResultScreenComponents.h"
#include "screens/levelcomplete/ResultScreensHost.h"
#include "screens/rate/RateDialog.h"
#include "screens/skinreward/ClaimSkinPresenter.h"
#include "support/ProcessState.h"
#include "support/TempDir.h"

namespace screens::resulttest {

using namespace std::chrono_literals;

inline constexpr const char* kNoVideoText = "No video is available right now. Please try again later.";

// What the scenes and the host saw, across scene loads.
struct Journal {
  int playEntries = 0;
  int menuEntries = 0;
  int mansionEntries = 0;
  int checkShowUI = 0;
  int skinShop = 0;
  int renterOffer = 0;
  bool hasRenterOffer = true;
};

inline Journal& TheJournal() {
  static Journal journal;
  return journal;
}

class BootIdleScene : public framework::BaseSceneController<game::GameContext> {
public:
  void RequestAssets() override {}
};

class PlayScene : public framework::BaseSceneController<game::GameContext> {
public:
  void RequestAssets() override {}

protected:
  void OnEnter() override { ++TheJournal().playEntries; }
};

class MenuScene : public framework::BaseSceneController<game::GameContext> {
public:
  void RequestAssets() override {}

protected:
  void OnEnter() override { ++TheJournal().menuEntries; }
};

class MansionScene : public framework::BaseSceneController<game::GameContext> {
public:
  void RequestAssets() override {}

protected:
  void OnEnter() override { ++TheJournal().mansionEntries; }
};

// Hosts the four screens as the gameplay scene's presenter would.
class PlayPresenter : public framework::BaseScenePresenter<PlayScene>, public IResultScreensHost {
public:
  void CheckShowUI() override { ++TheJournal().checkShowUI; }
  void ShowSkinShop() override { ++TheJournal().skinShop; }
  bool ShowRenterOffer() override {
    ++TheJournal().renterOffer;
    return TheJournal().hasRenterOffer;
  }

protected:
  void Initialize(PlayScene& scene) override {
    game::GameContext& context = *scene.Context();
    engine::Transform* root = GetTransform();
    AddViewPresenter(LevelCompletePresenter::Create(*this, root, context));
    AddViewPresenter(std::make_shared<GameOverPresenter>(*this, root, context.Ads(), context.DialogManager()));
    AddViewPresenter(std::make_shared<HintPresenter>(*this, root, context.Ads(), context.DialogManager()));
    AddViewPresenter(ClaimSkinPresenter::Create(*this, root, context));
  }
};

inline engine::TemplateRef NullPart(const char* name, bool loading) {
  return engine::Template::FromBuilder(name, [loading](engine::GameObject& root) {
    if (loading) {
      root.AddComponent<framework::NullLoadingScene>();
    } else {
      root.AddComponent<framework::NullSceneTransition>();
    }
  });
}

template <class TScene> std::shared_ptr<const framework::SceneData> SceneOf(const char* name) {
  return framework::SceneData::Of<TScene>(name, NullPart("L", true), NullPart("T", false), NullPart("T", false));
}

inline void Press(engine::ui::Button* button) {
  ASSERT_NE(button, nullptr);
  button->onClick.Invoke();
}

inline std::optional<std::string> Param(const engine::sdk::StandInAnalyticsSdk::LoggedEvent& event,
                                        const std::string& name) {
  for (const auto& [key, value] : event.parameters) {
    if (key == name) return value;
  }
  return std::nullopt;
}

class ResultScreensTest : public ::testing::Test {
protected:
  void SetUp() override {
    TheJournal() = {};
    if (!engine::ComponentRegistry::Global().Contains("Canvas")) engine::RegisterEngineComponents();
    engine::skeleton::RegisterSkeletonComponents();
    framework::RegisterDialogComponents();
    RegisterCommonScreenComponents();
    RegisterResultScreenComponents();
    now = *engine::Clock::ParseIso8601("2026-03-10T10:00:00Z");
    engine::Clock::SetSource([this] { return now; });
    remote = std::make_shared<engine::sdk::StandInRemoteConfigSdk>();
    remote->SetLatency(0ms);
    engine::sdk::IRemoteConfigSdk::SetInstance(remote);
    engine::sdk::AdsSdkOptions options;
    options.loadLatency = 0.1;
    options.showDuration = 0.5;
    ads = std::make_shared<engine::sdk::StandInAdsSdk>(options);
    ads->Attach(engine);
    analytics = std::make_shared<engine::sdk::StandInAnalyticsSdk>();
    spawns = framework::PoolManager::OnSpawnEvent.Subscribe([this](engine::GameObject* object) {
      if (auto* toast = object->GetComponent<AutoHideNotificationDialog>()) toastObjects.emplace_back(toast);
      if (object->GetComponent<RateDialog>()) ++rateDialogs;
    });
    SceneRoutes::Set<PlayScene, MenuScene>();
    LevelCompletePresenter::SetMansionScene<MansionScene>();
  }

  void TearDown() override {
    ads->Detach();
    SceneRoutes::Clear();
    LevelCompletePresenter::SetMansionScene(std::nullopt);
  }

  // Boots the context with these remote values and enters the play scene.
  void Boot(std::map<std::string, std::string> remoteValues = {},
            engine::sdk::AdsSdkMode mode = engine::sdk::AdsSdkMode::Fill) {
    if (!remoteValues.empty()) {
      remote->ScriptFetch(engine::sdk::RemoteConfigFetchScript::Values(std::move(remoteValues)));
    }
    ads->SetMode(mode);
    loader.Register("Boot", [this](engine::Scene& scene) {
      engine::GameObject* object = scene.CreateGameObject("GameContext");
      auto* made = object->AddComponent<game::GameContext>();
      made->SetAdsSdk(ads);
      made->SetAnalyticsSdk(analytics);
      engine::GameObject* dialogs =
          engine::Templates::Instantiate("Templates/Dialogs/DialogManager", object->GetTransform());
      manager = dialogs->GetComponent<framework::DialogManager>();
      made->SetDialogManager(manager);
      made->SetSceneData({SceneOf<BootIdleScene>("Boot"), SceneOf<PlayScene>("Play"), SceneOf<MenuScene>("Menu"),
                          SceneOf<MansionScene>("Mansion")});
      made->SetStartingScene<BootIdleScene>();
      context = engine::Ref<game::GameContext>(made);
      scene.CreateGameObject("Scene")->AddComponent<BootIdleScene>();
    });
    loader.Register("Play", [](engine::Scene& scene) {
      engine::GameObject* root = scene.CreateGameObject("Gameplay");
      root->AddComponent<engine::ui::Canvas>();
      auto* controller = root->AddComponent<PlayScene>();
      controller->SetScenePresenter(root->AddComponent<PlayPresenter>());
    });
    loader.Register("Menu", [](engine::Scene& scene) { scene.CreateGameObject("Menu")->AddComponent<MenuScene>(); });
    loader.Register("Mansion",
                    [](engine::Scene& scene) { scene.CreateGameObject("Mansion")->AddComponent<MansionScene>(); });
    loader.LoadSceneAsync("Boot");
    Frames(30);
    ASSERT_TRUE(context.Get() && context->IsInitialized());
    AddCommonScreenDialogs(*manager);
    context->LoadSceneAsync<PlayScene>();
    ASSERT_TRUE(FramesUntil([] { return TheJournal().playEntries == 1; }));
    ListenToLevelKeys();
  }

  // Records the level's keys in `heard`; the scene table goes with each scene.
  void ListenToLevelKeys() {
    for (const char* key :
         {framework::EventKey::LevelComplete, framework::EventKey::UseHelp, framework::EventKey::ShowHint,
          framework::EventKey::NextLevel, framework::EventKey::Restart}) {
      std::string name = key;
      framework::EventBus::AddListener(key, framework::Callback<>([this, name] { heard.push_back(name); }));
    }
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Step(1.0f / 60.0f);
      now += 16667us;
    }
  }
  // Steps frames until `done` holds, at most 10 s of them; whether it came to hold.
  template <class F> bool FramesUntil(F done) {
    for (int i = 0; i < 600 && !done(); ++i)
      Frames(1);
    return done();
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Long enough for a shown video to end and the next one to load.
  void WatchOut() { Frames(60); }
  void WaitForVideo() {
    for (int i = 0; i < 120 && !Video().IsReady(); ++i)
      Frames(1);
    ASSERT_TRUE(Video().IsReady());
  }

  PlayPresenter* Host() const {
    auto* scene = dynamic_cast<PlayScene*>(&context->CurrentSceneController());
    return scene ? dynamic_cast<PlayPresenter*>(scene->ScenePresenter()) : nullptr;
  }
  template <class T> std::shared_ptr<T> Screen() const {
    PlayPresenter* host = Host();
    return host ? host->GetViewPresenter<T>() : nullptr;
  }
  services::IRewardVideoAdapter& Video() { return context->Ads().RewardVideo(); }
  game::Currency& Gold() { return *context->CurrencyRepo().GetCurrency(game::CurrencyType::Gold); }
  int Toasts() const { return static_cast<int>(toastObjects.size()); }
  std::string LastToastText() const {
    if (toastObjects.empty() || !toastObjects.back() || !toastObjects.back()->TextUi()) return {};
    return toastObjects.back()->TextUi()->GetText();
  }

  testsupport::TempDir dir;
  engine::UtcTime now;
  engine::Engine engine;
  engine::SceneLoader loader{engine};
  engine::Application app;
  std::shared_ptr<engine::sdk::StandInRemoteConfigSdk> remote;
  std::shared_ptr<engine::sdk::StandInAdsSdk> ads;
  std::shared_ptr<engine::sdk::StandInAnalyticsSdk> analytics;
  engine::Ref<game::GameContext> context;
  framework::DialogManager* manager = nullptr;
  engine::Subscription spawns;
  std::vector<engine::Ref<AutoHideNotificationDialog>> toastObjects;
  int rateDialogs = 0;
  std::vector<std::string> heard;
  testsupport::ProcessState state_{dir.Path()};
};

} // namespace screens::resulttest
