/*
 * Boots a game context with scripted ads and remote values, loads a small gameplay scene, and lets
 * a test press buttons and step time frame by frame. SetUp resets the shared state and registers
 * components; the test then calls Boot, which has to come before it reads the context, a screen or
 * the dialog manager. The scenes and the presenter are built anew on each load, so they write to
 * one static journal that outlives them. Spawned dialogs and broadcast keys are gathered in the
 * test object instead.
 */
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

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"
#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/Callback.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/context/SceneData.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/dialogs/DialogComponents.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/pool/PoolManager.h"
#include "framework/presenters/BaseScenePresenter.h"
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
#include "support/GameContextHarness.h"
#include "support/ScreenComponents.h"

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
  // An input rather than a record: the answer the host gives when it is asked for the renter
  // offer. A test that wants a refusal sets it after SetUp, which puts it back to true.
  bool hasRenterOffer = true;
};

// One journal serves the whole process, so its counts would run on from test to test if SetUp did
// not assign a fresh one.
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
  // Counting the entry lets Boot wait for the count to reach 1 instead of assuming how many frames
  // a load takes.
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
  // The request is counted before it is answered, so a refused offer still shows up in the journal
  // as one request.
  bool ShowRenterOffer() override {
    ++TheJournal().renterOffer;
    return TheJournal().hasRenterOffer;
  }

protected:
  // The presenter passes itself as the host, so whatever a screen asks for lands in the overrides
  // above. Screen finds the four by type later. The context is dereferenced at once, so the scene
  // must already have one when this runs.
  void Initialize(PlayScene& scene) override {
    game::GameContext& context = *scene.Context();
    engine::Transform* root = GetTransform();
    AddViewPresenter(LevelCompletePresenter::Create(*this, root, context));
    AddViewPresenter(std::make_shared<GameOverPresenter>(*this, root, context.Ads(), context.DialogManager()));
    AddViewPresenter(std::make_shared<HintPresenter>(*this, root, context.Ads(), context.DialogManager()));
    AddViewPresenter(ClaimSkinPresenter::Create(*this, root, context));
  }
};

template <class TScene> std::shared_ptr<const framework::SceneData> SceneOf(const char* name) {
  return testsupport::GameContextHarness::SceneEntry<TScene>(name);
}

// Fires the click handlers directly, without a touch or a raycast, so a press works even while the
// raycaster is off. Tests check the raycaster and the active state separately. A null button fails
// the test and returns before the dereference.
inline void Press(engine::ui::Button* button) {
  ASSERT_NE(button, nullptr);
  button->onClick.Invoke();
}

// Returns the first value logged under the name. A parameter that was not logged gives nullopt,
// which stays distinct from one logged with an empty value.
inline std::optional<std::string> Param(const engine::sdk::StandInAnalyticsSdk::LoggedEvent& event,
                                        const std::string& name) {
  for (const auto& [key, value] : event.parameters) {
    if (key == name) return value;
  }
  return std::nullopt;
}

class ResultScreensTest : public ::testing::Test {
protected:
  // Static because it feeds the initializer of h, which runs while the fixture is still being
  // constructed and before SetUp.
  static testsupport::GameContextHarness::Options HarnessOptions() {
    testsupport::GameContextHarness::Options options;
    options.start = "2026-03-10T10:00:00Z";
    // At 60 frames a second the load takes 6 frames and the show 30, so the 60 frames of WatchOut
    // cover a show and the load after it.
    options.adLoadLatency = 0.1;
    options.adShowDuration = 0.5;
    options.dialogs = true;
    options.bootScene = [](engine::Scene& scene, game::GameContext& context) {
      // Play, Menu and Mansion must match the names Boot registers loaders under, since the scene
      // table and the loader are filled in separately.
      context.SetSceneData({SceneOf<BootIdleScene>("Boot"), SceneOf<PlayScene>("Play"), SceneOf<MenuScene>("Menu"),
                            SceneOf<MansionScene>("Mansion")});
      context.SetStartingScene<BootIdleScene>();
      scene.CreateGameObject("Scene")->AddComponent<BootIdleScene>();
    };
    return options;
  }

  void SetUp() override {
    TheJournal() = {};
    testsupport::RegisterScreenComponents();
    engine::skeleton::RegisterSkeletonComponents();
    RegisterResultScreenComponents();
    // Counts spawns, not distinct objects: a toast that is spawned twice is listed twice. The
    // subscription is kept in a member so that it lasts as long as the test.
    spawns = framework::PoolManager::OnSpawnEvent.Subscribe([this](engine::GameObject* object) {
      if (auto* toast = object->GetComponent<AutoHideNotificationDialog>()) toastObjects.emplace_back(toast);
      if (object->GetComponent<RateDialog>()) ++rateDialogs;
    });
    SceneRoutes::Set<PlayScene, MenuScene>();
    LevelCompletePresenter::SetMansionScene<MansionScene>();
  }

  // The mansion scene is static state of the presenter, so it is cleared here to keep it from
  // reaching tests that use another fixture.
  void TearDown() override { LevelCompletePresenter::SetMansionScene(std::nullopt); }

  // Boots the context with these remote values and enters the play scene.
  void Boot(std::map<std::string, std::string> remoteValues = {},
            engine::sdk::AdsSdkMode mode = engine::sdk::AdsSdkMode::Fill) {
    if (!remoteValues.empty()) {
      h.remote->ScriptFetch(engine::sdk::RemoteConfigFetchScript::Values(std::move(remoteValues)));
    }
    h.ads->SetMode(mode);
    h.loader.Register("Play", [](engine::Scene& scene) {
      engine::GameObject* root = scene.CreateGameObject("Gameplay");
      root->AddComponent<engine::ui::Canvas>();
      auto* controller = root->AddComponent<PlayScene>();
      controller->SetScenePresenter(root->AddComponent<PlayPresenter>());
    });
    h.loader.Register("Menu", [](engine::Scene& scene) { scene.CreateGameObject("Menu")->AddComponent<MenuScene>(); });
    h.loader.Register("Mansion",
                      [](engine::Scene& scene) { scene.CreateGameObject("Mansion")->AddComponent<MansionScene>(); });
    h.StartBoot();
    Frames(30);
    // Half a second of frames has passed by now. The dialog manager and the scene load below both
    // depend on an initialized context, so Boot stops here without one.
    ASSERT_TRUE(context.Get() && context->IsInitialized());
    manager = h.dialogManager;
    AddCommonScreenDialogs(*manager);
    context->LoadSceneAsync<PlayScene>();
    ASSERT_TRUE(FramesUntil([] { return TheJournal().playEntries == 1; }));
    // Has to follow the entry into the play scene: listeners added earlier would go with the boot
    // scene's table.
    ListenToLevelKeys();
  }

  // Records the level's keys in `heard`; the scene table goes with each scene.
  void ListenToLevelKeys() {
    for (const char* key :
         {framework::EventKey::LevelComplete, framework::EventKey::UseHelp, framework::EventKey::ShowHint,
          framework::EventKey::NextLevel, framework::EventKey::Restart}) {
      // Each listener captures its own copy of the name, so it does not depend on the loop
      // variable after this function returns.
      std::string name = key;
      framework::EventBus::AddListener(key, framework::Callback<>([this, name] { heard.push_back(name); }));
    }
  }

  void Frames(int n) { h.Frames(n); }
  // Steps frames until `done` holds, at most 10 s of them; whether it came to hold.
  template <class F> bool FramesUntil(F done) {
    for (int i = 0; i < 600 && !done(); ++i)
      Frames(1);
    return done();
  }
  // Adding a half rounds to the nearest frame, so a product just under a whole number does not
  // lose one: 1.2 s gives 72 frames.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Long enough for a shown video to end and the next one to load.
  void WatchOut() { Frames(60); }
  void WaitForVideo() {
    for (int i = 0; i < 120 && !Video().IsReady(); ++i)
      Frames(1);
    ASSERT_TRUE(Video().IsReady());
  }

  // Null once another scene is current, for example after a route into the mansion, so callers
  // that may have left the play scene must check it.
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
  // An empty string stands for no toast so far, a last toast that has since been destroyed, or one
  // without a text.
  std::string LastToastText() const {
    if (toastObjects.empty() || !toastObjects.back() || !toastObjects.back()->TextUi()) return {};
    return toastObjects.back()->TextUi()->GetText();
  }

  // Declared first because the references below bind to its members, and members are initialized
  // in order of declaration.
  testsupport::GameContextHarness h{HarnessOptions()};
  std::shared_ptr<engine::sdk::StandInAdsSdk>& ads = h.ads;
  std::shared_ptr<engine::sdk::StandInAnalyticsSdk>& analytics = h.analytics;
  engine::Ref<game::GameContext>& context = h.context;
  framework::DialogManager* manager = nullptr;
  engine::Subscription spawns;
  std::vector<engine::Ref<AutoHideNotificationDialog>> toastObjects;
  int rateDialogs = 0;
  std::vector<std::string> heard;
};

} // namespace screens::resulttest
