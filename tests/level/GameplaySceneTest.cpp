// The gameplay scene on the shipped sheets, layouts and level scripts, booted through the
// game context over the SDK stand-ins: what a level start, a win, a reset and an exit do.
#include "level/scene/GameplayScene.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/WorkScope.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Fingers.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/EventSystem.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/context/SceneData.h"
#include "framework/context/TransitionFxController.h"
#include "framework/pool/IPoolService.h"
#include "framework/transitions/NullLoadingScene.h"
#include "framework/transitions/NullSceneTransition.h"
#include "game/scenes/BootScene.h"
#include "level/commands/effect/BuildBridge.h"
#include "level/commands/effect/RopeBridge.h"
#include "level/runtime/GameComponents.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/world/World.h"
#include "level/scene/GameplayPresenter.h"
#include "level/scene/GameplaySceneContent.h"
#include "screens/common/CommonScreenComponents.h"
#include "screens/common/SceneRoutes.h"
#include "screens/endlevels/EndGamePresenter.h"
#include "screens/hint/HintPresenter.h"
#include "screens/levelcomplete/LevelCompletePresenter.h"
#include "screens/shop/SkinPresenter.h"
#include "support/CutGameData.h"
#include "support/GameContextHarness.h"

namespace {

using namespace std::chrono_literals;
using framework::EventBus;
using framework::EventKey;
using Logged = engine::sdk::StandInAnalyticsSdk::LoggedEvent;

class MenuStub : public framework::BaseSceneController<game::GameContext> {
public:
  // Left empty so that the menu scene asks for no assets when a test switches to it.
  void RequestAssets() override {}
};

// Each scene's data wants one loading part and two transition parts. The flag picks which kind the
// template builds, and the template adds its component only when it is instantiated.
engine::TemplateRef NullPart(bool loading) {
  return engine::Template::FromBuilder(loading ? "NullLoading" : "NullTransition", [loading](engine::GameObject& root) {
    if (loading) {
      root.AddComponent<framework::NullLoadingScene>();
    } else {
      root.AddComponent<framework::NullSceneTransition>();
    }
  });
}

// Gives nullopt for an absent parameter, so comparing with a string fails there instead of
// matching an empty value.
std::optional<std::string> Param(const Logged& event, const std::string& name) {
  for (const auto& [key, value] : event.parameters) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// The defaults describe a returning player: rated, allowed to see forced ads and past the first
// session. A test names just the field it is about.
struct PlayerSetup {
  int stage = 1;
  bool rated = true;
  bool canShowForceAd = true;
  int sessions = 3;
};

class GameplaySceneTest : public ::testing::Test {
protected:
  // Everything here comes before Boot, which is called later from Enter or from the test itself:
  // the registered components, the ad timings, the scene list and the loaders are only put in
  // place, not used yet.
  GameplaySceneTest() {
    // Resources, sorting layers and scene routes are static, so they are set for each test instead
    // of being taken over from the one before.
    engine::Resources::Reset();
    engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
    level::RegisterGameComponents();
    h.options().dialogs = true;
    // The ad timings are short but not zero: a test can catch the moment before an ad is ready and
    // the time while it is on screen.
    h.options().adLoadLatency = 0.05;
    h.options().adShowDuration = 0.5;
    // Runs while the context is being set up and lists the three scenes it may load. A scene needs
    // an entry here and, if a test enters it, a loader registered under the same name.
    h.options().extra = [](engine::Scene&, game::GameContext& context) {
      context.SetSceneData(
          {framework::SceneData::Of<testsupport::IdleScene>("Boot", NullPart(true), NullPart(false), NullPart(false)),
           framework::SceneData::Of<level::GameplayScene>("Gameplay", NullPart(true), NullPart(false), NullPart(false)),
           framework::SceneData::Of<MenuStub>("Menu", NullPart(true), NullPart(false), NullPart(false))});
    };
    // Runs on every load of the scene, not on a reset, which makes entries the way to tell the two
    // apart. The reference to the scene is renewed here as well.
    h.loader.Register("Gameplay", [this](engine::Scene& scene) {
      level::BuildGameplayScene(scene);
      ++entries;
      scene_ = engine::Ref<level::GameplayScene>(scene.FindRoot("GameplayScene")->GetComponent<level::GameplayScene>());
    });
    h.loader.Register("Menu", [](engine::Scene& scene) { scene.CreateGameObject("Menu")->AddComponent<MenuStub>(); });
    screens::SceneRoutes::Set<level::GameplayScene, MenuStub>();
  }
  // Undoes the static routes, which would otherwise still point at this fixture's scenes in later
  // tests.
  ~GameplaySceneTest() override { screens::SceneRoutes::Clear(); }

  // Boots with a save at `setup`, then enters the gameplay scene and waits for the
  // level's script to have run.
  void Enter(const PlayerSetup& setup, bool fromBoot = false) {
    // The save holds what the game reads at boot, so it has to be written first. CanShowForceAd
    // and CurrentLevelId are set on the live player data after Boot instead.
    nlohmann::ordered_json save{{"CurrentStageId", setup.stage},
                                {"CurrentSelectedStageId", setup.stage},
                                {"Rated", setup.rated},
                                {"SessionCount", setup.sessions}};
    ASSERT_TRUE(h.WriteSave(save));
    ASSERT_TRUE(h.Boot());
    h.context->PlayerData().CanShowForceAd = setup.canShowForceAd;
    h.context->PlayerData().CurrentLevelId = setup.stage;
    // Leaves the record the boot scene would leave, so the gameplay scene believes it is the first
    // one after boot. It has to be there before the load starts.
    if (fromBoot) h.context->ShortTermMemory().Remember(std::make_shared<game::BootSceneMem>());
    h.context->LoadSceneAsync<level::GameplayScene>();
    // The load runs on as frames pass. Scene is null until the loader has built it, hence the
    // check before asking about the script.
    ASSERT_TRUE(FramesUntil([this] { return Scene() && Scene()->LevelScriptDone(); })) << "the level's script ran";
    // Let the interstitial load.
    h.Frames(10);
  }

  // Tests the condition before each frame and once more after the last, so a condition that
  // already holds costs no frame. With the default limit it gives up after 600 frames and returns
  // false, which callers have to assert.
  bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      h.Frames(1);
    }
    return done();
  }

  level::GameplayScene* Scene() const { return scene_.Get(); }
  // Null while no gameplay scene exists, for instance during a reload.
  level::GameplayPresenter* Presenter() const { return Scene() ? Scene()->ScenePresenter() : nullptr; }
  // Keeps the order of logging, so the last element is the latest event with that action.
  std::vector<Logged> LevelStatus(const std::string& action) const {
    std::vector<Logged> out;
    for (const auto& event : h.analytics->EventsNamed("level_status")) {
      if (Param(event, "action_name") == action) out.push_back(event);
    }
    return out;
  }
  bool LevelCompleteShowing() const {
    return Presenter() && Presenter()->GetViewPresenter<screens::LevelCompletePresenter>()->IsShowing();
  }
  // Completes the level the way its script does, then lets the 250 ms pass.
  void Win() {
    EventBus::Broadcast(EventKey::LevelComplete);
    h.Frames(20);
  }

  // Comes first because the renderer, physics and fingers are built from its engine, and the event
  // and selection systems from the fingers. Reordering these members would hand out objects that
  // are not built yet.
  testsupport::GameContextHarness h;
  engine::Renderer renderer{h.engine, std::make_unique<engine::NullRenderBackend>(720, 1280)};
  engine::Physics2D physics{h.engine};
  engine::Fingers fingers{h.engine};
  engine::ui::EventSystem eventSystem{fingers};
  engine::SelectionSystem selection{fingers};
  int entries = 0;

private:
  // A reference that turns null once the scene is destroyed, which lets a test wait for the unload
  // without touching a freed object.
  engine::Ref<level::GameplayScene> scene_;
};

TEST_F(GameplaySceneTest, EnteringStartsTheLevelOfThePlayer) {
  engine::LogCapture log;
  Enter({.stage = 2});
  ASSERT_NE(Scene()->GetWorldData(), nullptr);
  // The row follows the saved stage: 2 in the save gives row "2", the label "LEVEL 2" and the
  // level parameter "2".
  EXPECT_EQ(Scene()->GetWorldData()->Id(), "2");
  EXPECT_FALSE(Scene()->GetWorld()->Actors().empty()) << "the script built its actors";

  auto starts = LevelStatus("_start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(Param(starts[0], "use_help"), "NONE");
  EXPECT_EQ(Param(starts[0], "level"), "2");
  EXPECT_EQ(h.analytics->UserProperties().at("unlock_level"), "2");
  ASSERT_NE(Presenter()->levelText.Get(), nullptr);
  EXPECT_EQ(Presenter()->levelText->GetText(), "LEVEL 2");
  EXPECT_TRUE(Presenter()->levelText->Owner()->ActiveSelf());
  EXPECT_TRUE(Presenter()->Resources()->IsShowing());
  EXPECT_FALSE(Scene()->loadingCanvasGroup->Owner()->ActiveSelf()) << "the loading cover is gone";
  for (const auto& line : log.Lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// Only the way into the scene differs between the cases; the level and player are the same.
struct TransitionCase {
  const char* name;
  bool fromBoot;
};

class EnterTransitionTest : public GameplaySceneTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(EnterTransitionTest, OnlyALevelNotStraightFromBootIsUncoveredByTheEnterTransition) {
  Enter({.stage = 1}, GetParam().fromBoot);
  auto* fx = framework::TransitionFxController::DoesInstanceExist();
  ASSERT_NE(fx, nullptr);
  // Holds in both cases: from boot the scene itself has taken the record, and otherwise none was
  // ever left.
  EXPECT_FALSE(h.context->ShortTermMemory().CheckAndForget<game::BootSceneMem>()) << "the record is used up";
  if (GetParam().fromBoot) {
    EXPECT_FALSE(fx->IsTransitioning());
    EXPECT_FLOAT_EQ(fx->TransitionProgress(), 0.0f);
  } else {
    // Covered when the script has run; the transition 200 ms later uncovers it.
    EXPECT_GT(fx->TransitionProgress(), 0.0f);
    // Long enough for the 200 ms wait and the uncovering that follows it.
    h.Frames(60);
    EXPECT_LT(fx->TransitionProgress(), 0.01f);
  }
}

// The name function turns each case's name into the test's suffix, so names must be unique and
// made of letters and digits, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Starts, EnterTransitionTest,
                         ::testing::Values(TransitionCase{"FromBoot", true}, TransitionCase{"FromAnotherScene", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameplaySceneTest, FinishLogsTheSecondsPartOfThePlayTime) {
  Enter({.stage = 1});
  struct Case {
    int seconds;
    const char* reported;
  };
  // The reported value is what is left after whole minutes: 75 seconds gives 15 and 60 gives 0,
  // while 59 stays 59.
  const Case cases[] = {{75, "15"}, {59, "59"}, {60, "0"}};
  for (const Case& c : cases) {
    // Each case starts the level again, so its play time is counted from a new start and not on
    // top of the case before.
    EventBus::Broadcast(EventKey::Restart);
    ASSERT_TRUE(FramesUntil([this] { return Scene()->LevelScriptDone(); }));
    // The clock is moved by hand, so 75 seconds of play cost no frames.
    h.now += std::chrono::seconds(c.seconds);
    const auto before = LevelStatus("_finish").size();
    EventBus::Broadcast(EventKey::LevelComplete);
    // The finish is logged during the broadcast itself, so it can be read without running a frame.
    auto finishes = LevelStatus("_finish");
    ASSERT_EQ(finishes.size(), before + 1);
    EXPECT_EQ(Param(finishes.back(), "duration"), c.reported) << c.seconds << " s";
    EXPECT_EQ(Param(finishes.back(), "use_help"), "_no");
    // Lets the delayed part of the completion pass before the next case restarts the level.
    h.Frames(30);
  }
}

TEST_F(GameplaySceneTest, MilestonesFollowTheLevelAndTheFirstSession) {
  // Session 1 is what adds the second event, the one ending in _s1; the fixture's default of 3
  // would not show it.
  Enter({.stage = 1, .sessions = 1});
  struct Case {
    int level;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {{16, {"kp3_level_up_16", "kp3_level_up_16_s1"}}, {17, {}}};
  for (const Case& c : cases) {
    // Remembering the count lets each case look only at the events its own broadcast added.
    const auto before = h.analytics->Events().size();
    h.context->PlayerData().CurrentLevelId = c.level;
    EventBus::Broadcast(EventKey::LevelComplete);
    std::vector<std::string> milestones;
    for (std::size_t i = before; i < h.analytics->Events().size(); ++i) {
      const auto& name = h.analytics->Events()[i].name;
      // Finding the prefix at position 0 is a starts-with test, which leaves out the level_status
      // events logged at the same time.
      if (name.rfind("kp3_", 0) == 0) milestones.push_back(name);
    }
    EXPECT_EQ(milestones, c.events) << "level " << c.level;
  }
}

// The last field is the expected outcome; the three before it are the inputs that the decision is
// made from.
struct InterstitialCase {
  const char* name;
  int level;
  bool rated;
  bool canShowForceAd;
  bool interstitial;
};

class InterstitialDecisionTest : public GameplaySceneTest, public ::testing::WithParamInterface<InterstitialCase> {};

// Rate levels are 6, 15 and 30 by default; level 1 never shows a forced ad.
TEST_P(InterstitialDecisionTest, TheForcedInterstitialPrecedesTheScreenOnlyWhenAllowed) {
  // The level is entered with an ordinary player and the inputs are changed afterwards. That works
  // because the decision is made at completion, from the player data as it is then.
  Enter({.stage = 1});
  game::PlayerData& player = h.context->PlayerData();
  player.CurrentLevelId = GetParam().level;
  player.Rated = GetParam().rated;
  player.CanShowForceAd = GetParam().canShowForceAd;
  // Without a loaded ad the cases that expect none would pass for the wrong reason.
  ASSERT_TRUE(h.context->Ads().Interstitial().IsReady());
  EventBus::Broadcast(EventKey::LevelComplete);
  h.Frames(20);
  const bool shown = h.ads->Showing() == engine::sdk::AdsSdkFormat::Interstitial;
  EXPECT_EQ(shown, GetParam().interstitial);
  // The two are exclusive at this moment: either the ad is on screen or the level complete screen
  // is, never both.
  EXPECT_EQ(LevelCompleteShowing(), !GetParam().interstitial) << "the screen waits for the ad";
  if (shown) {
    // Closing the ad brings the screen up.
    EXPECT_TRUE(FramesUntil([this] { return LevelCompleteShowing(); }, 300));
    // The pending flag has to be cleared with the close, since a later close must not bring the
    // screen up again.
    EXPECT_FALSE(Scene()->ShowingInterstitial());
  }
}

// The pairs differ in one input each: level 6 with and without a rating, and level 3 with and
// without the ad cooldown. Level 1 allows everything else and still gets no ad.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialDecisionTest,
                         ::testing::Values(InterstitialCase{"Allowed", 3, true, true, true},
                                           InterstitialCase{"UnratedRateLevel", 6, false, true, false},
                                           InterstitialCase{"RatedRateLevel", 6, true, true, true},
                                           InterstitialCase{"CooldownRunning", 3, true, false, false},
                                           InterstitialCase{"FirstLevel", 1, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameplaySceneTest, AskingForHelpSparesOnlyThatLevelItsInterstitialWhateverDecides) {
  // Level 6 unrated decides before the help is read: the help must still be forgotten.
  Enter({.stage = 1});
  // Two steps take the stage from 1 to 3, where the hint overlay unlocks. The overlay is not added
  // by the step itself but by the CheckShowUI call after it.
  h.context->LevelProgression().NextLevelId();
  h.context->LevelProgression().NextLevelId();
  Presenter()->CheckShowUI();
  ASSERT_TRUE(Presenter()->HasViewPresenter<screens::HintPresenter>()) << "the overlay is unlocked at stage 3";
  // An unrated player on rate level 6 gets no forced ad in any case, so the decision falls without
  // needing the help flag.
  h.context->PlayerData().CurrentLevelId = 6;
  h.context->PlayerData().Rated = false;
  auto hint = Presenter()->GetViewPresenter<screens::HintPresenter>();
  // Invokes the button's click handler directly, as a press would.
  hint->View()->HintButton()->onClick.Invoke();
  EXPECT_TRUE(hint->JustHint());
  Win();
  EXPECT_TRUE(LevelCompleteShowing());
  // Were the flag kept, it would spare a later level its ad too, although no help was asked for
  // there.
  EXPECT_FALSE(hint->JustHint()) << "read and forgotten at the completion";
}

TEST_F(GameplaySceneTest, AFailedInterstitialLogsOneLineAndStillShowsTheScreen) {
  Enter({.stage = 1});
  // Level 3 is one where the forced ad is allowed, so the scripted failure is really reached.
  h.context->PlayerData().CurrentLevelId = 3;
  // Set before the win, so the show that the completion asks for is the one that fails.
  h.ads->ScriptShow(engine::sdk::AdsSdkFormat::Interstitial, engine::sdk::AdsShowOutcome::Fail(509, "no fill"));
  engine::LogCapture log;
  Win();
  h.Frames(10);
  EXPECT_TRUE(LevelCompleteShowing());
  int errors = 0;
  for (const auto& line : log.Lines()) {
    // Counts lines by their opening words, so other errors logged by the failing ad do not matter
    // here.
    if (line.level == engine::LogLevel::Error && line.text.rfind("ForceLevelComplete ", 0) == 0) ++errors;
  }
  EXPECT_EQ(errors, 1);
  // A close while no forced ad is pending changes nothing.
  Presenter()->GetViewPresenter<screens::LevelCompletePresenter>()->Hide();
  // The screen was just hidden and no ad is pending, so this close must not show it again.
  h.context->Ads().Interstitial().OnClosed.Invoke();
  EXPECT_FALSE(LevelCompleteShowing());
}

TEST_F(GameplaySceneTest, RestartResetsInPlaceAndNextLevelPlaysTheExitTransitionFirst) {
  Enter({.stage = 1});
  const int before = entries;
  std::vector<std::string> cleanups;
  // Each reset broadcasts CleanupTask once, so the list's length is the number of resets; the text
  // put in it is not used.
  EventBus::AddListener(EventKey::CleanupTask, framework::Callback<>([&] { cleanups.push_back("cltask"); }));
  engine::Transform* root = Scene()->worldView->Root();
  ASSERT_GT(root->ChildCount(), 0u);

  EventBus::Broadcast(EventKey::Restart);
  // Checked with no frame in between, which is the difference from NextLevel: a restart cleans up
  // inside the broadcast.
  EXPECT_EQ(cleanups.size(), 1u) << "restart resets at once";
  ASSERT_TRUE(FramesUntil([this] { return Scene()->LevelScriptDone(); }));
  EXPECT_EQ(Scene()->GetWorldData()->Id(), "1");
  EXPECT_EQ(LevelStatus("_start").size(), 2u);

  // The NextLevel event carries no level id. The progression has to be moved on first, or the
  // reset would build the same level again.
  h.context->LevelProgression().NextLevelId();
  EventBus::Broadcast(EventKey::NextLevel);
  h.Frames(20);
  EXPECT_EQ(cleanups.size(), 1u) << "the exit transition runs for 500 ms first";
  // The second cleanup marks the end of the exit transition. Asking for LevelScriptDone alone
  // would not do, because the old level's script is still done while the transition runs.
  ASSERT_TRUE(FramesUntil([&] { return cleanups.size() == 2u && Scene()->LevelScriptDone(); }));
  EXPECT_EQ(Scene()->GetWorldData()->Id(), "2");
  EXPECT_EQ(Presenter()->levelText->GetText(), "LEVEL 2");
  // Both the restart and the next level reuse the loaded scene, so the loader must not have run
  // again.
  EXPECT_EQ(entries, before) << "the scene was not reloaded";
  ASSERT_TRUE(Scene()->camera.Get()) << "the scene camera survives resets";
}

TEST_F(GameplaySceneTest, AResetReleasesEveryObjectUnderTheWorldRootAndKeepsTheCamera) {
  Enter({.stage = 1});
  engine::Transform* root = Scene()->worldView->Root();
  // The camera rig under one of the level's objects, as a script may put it.
  engine::Transform* rig = Scene()->camera->GetTransform()->Parent();
  ASSERT_NE(rig, nullptr);
  engine::Ref<engine::GameObject> rigObject(rig->Owner());
  // The rig now hangs under an object the reset will release. If the reset did not take it out
  // first, the camera would go with that object.
  rig->SetParent(root->GetChild(0), true);
  // References instead of plain pointers, because some of these objects may be destroyed by the
  // reset and the loop below has to notice that.
  std::vector<engine::Ref<engine::GameObject>> old;
  for (std::size_t i = 0; i < root->ChildCount(); ++i)
    old.emplace_back(root->GetChild(i)->Owner());
  EventBus::Broadcast(EventKey::Restart);
  ASSERT_TRUE(FramesUntil([this] { return Scene()->LevelScriptDone(); }));
  // Destruction may be put off to the end of a frame, so the check waits for it.
  h.Frames(2);
  for (const auto& object : old) {
    if (!object) continue;
    // An object may survive the reset, for example in the pool. It counts as left behind only if
    // it is still under the world root and active there.
    EXPECT_FALSE(object->GetTransform()->Parent() == root && object->ActiveInHierarchy())
        << object->Name() << " is still in the level";
  }
  EXPECT_TRUE(Scene()->camera.Get() && rigObject.Get()) << "the rig was taken out before the release";
}

TEST_F(GameplaySceneTest, AResetReleasesARopeBridgeAndItsActor) {
  Enter({.stage = 1});
  std::vector<std::string> ends;
  // Takes the ids from the actors the level script made, so the test depends on no particular
  // name, just on two actors that have a transform.
  for (const auto& actor : Scene()->GetWorld()->Actors()) {
    if (actor->Transform()) ends.push_back(actor->Id());
  }
  ASSERT_GE(ends.size(), 2u);
  auto build = Scene()->GetCommandFactory()->BuildBridge("Span", ends[0], ends[1], "#FFFFFF", 6)->Execute();
  ASSERT_TRUE(build.IsCompletedSuccessfully());
  engine::Ref<engine::GameObject> bridge(Scene()->GetWorld()->FindActor("Span")->SceneObject());
  // The rope is looked up from the world root because it is an object of its own, apart from the
  // bridge actor's; both have to go.
  auto* rope = Scene()->worldView->Root()->Owner()->GetComponentInChildren<level::commands::RopeBridge>();
  ASSERT_TRUE(bridge && rope);
  engine::Ref<engine::GameObject> ropeObject(rope->Owner());

  EventBus::Broadcast(EventKey::Restart);
  ASSERT_TRUE(FramesUntil([this] { return Scene()->LevelScriptDone(); }));
  h.Frames(2);
  EXPECT_FALSE(bridge) << "the bridge actor's object went with the level";
  // Weaker than the check on the bridge: the rope's object may live on as long as it is inactive.
  EXPECT_FALSE(ropeObject && ropeObject->ActiveInHierarchy()) << "and so did its rope";
}

TEST_F(GameplaySceneTest, APlayerPastTheLastLevelGetsTheEndOfLevelsScreen) {
  engine::LogCapture log;
  Enter({.stage = 1});
  // There is no row for level 40. Both the player data and the progression are set, so they agree
  // whichever of them the reset reads.
  h.context->PlayerData().CurrentLevelId = 40;
  h.context->LevelProgression().SetCurrentLevelId(40);
  // A restart is enough to reach the end screen, since the row is looked up each time a level is
  // set up.
  EventBus::Broadcast(EventKey::Restart);
  h.Frames(5);
  ASSERT_TRUE(Presenter()->HasViewPresenter<screens::EndGamePresenter>());
  EXPECT_TRUE(Presenter()->GetViewPresenter<screens::EndGamePresenter>()->IsShowing());
  bool logged = false;
  for (const auto& line : log.Lines())
    logged |= line.text.find("No level row for level 40") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(GameplaySceneTest, TheShopOpenedFromTheLevelCompleteScreenHidesTheBannerAndClosingBringsItBack) {
  Enter({.stage = 3});
  Win();
  // At level 3 a forced ad comes first, so the wait has to last until that ad has closed.
  ASSERT_TRUE(FramesUntil([this] { return LevelCompleteShowing(); }));
  ASSERT_TRUE(h.ads->BannerVisible()) << "the scene shows the banner";
  Presenter()->ShowSkinShop();
  ASSERT_TRUE(Presenter()->HasViewPresenter<screens::SkinPresenter>()) << "made on first use";
  auto shop = Presenter()->GetViewPresenter<screens::SkinPresenter>();
  ASSERT_TRUE(shop->IsShowing());
  ASSERT_NE(shop->View(), nullptr);
  // An opened shop has to be filled as well as visible.
  EXPECT_FALSE(shop->View()->GetSkinPanel()->SkinPreviews().empty());
  h.Frames(2);
  EXPECT_FALSE(h.ads->BannerVisible());
  shop->View()->CloseButton()->onClick.Invoke();
  h.Frames(2);
  EXPECT_FALSE(shop->IsShowing());
  EXPECT_TRUE(h.ads->BannerVisible()) << "no home here: the banner comes back";
  // A second press reuses the same shop.
  Presenter()->ShowSkinShop();
  // The same presenter comes back, so whatever it holds is kept between openings and no second
  // shop is stacked on the first.
  EXPECT_EQ(Presenter()->GetViewPresenter<screens::SkinPresenter>(), shop);
  EXPECT_TRUE(shop->IsShowing());
}

TEST_F(GameplaySceneTest, WithoutTheGameDataThereIsNoLevelAndNoEndOfLevelsScreen) {
  // Has to exist before Boot, which is when the data is read, and stays in force until the test
  // ends.
  testsupport::CutGameData cut;
  engine::LogCapture log;
  ASSERT_TRUE(h.Boot());
  h.context->LoadSceneAsync<level::GameplayScene>();
  // Enter cannot be used here: it waits for a level script, and without a row there is none to
  // run. The scene's own entered state is the sign to wait for.
  ASSERT_TRUE(FramesUntil([this] { return Scene() && Scene()->IsEnter(); }));
  h.Frames(60);
  // And the same for a restart, which sets up the level again in place.
  EventBus::Broadcast(EventKey::Restart);
  h.Frames(5);
  EXPECT_FALSE(Presenter()->HasViewPresenter<screens::EndGamePresenter>() &&
               Presenter()->GetViewPresenter<screens::EndGamePresenter>()->IsShowing());
  // With data loaded, an absent row means the player has finished the game. With no data it means
  // a failed load, which gets its own message and no end screen.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "No level row for level 1: the game data did not load, so there is no level to play"));
  EXPECT_FALSE(log.Contains("showing the end of levels"));
}

TEST_F(GameplaySceneTest, TheHintOverlayJoinsOnceTheStageReachesItsUnlockLevel) {
  Enter({.stage = 1});
  EXPECT_FALSE(Presenter()->HasViewPresenter<screens::HintPresenter>());
  // Play may start before the overlay exists; the event then has nothing to show and must cause no
  // trouble.
  EventBus::Broadcast(EventKey::StartPlaying);
  h.context->LevelProgression().NextLevelId();
  Presenter()->CheckShowUI();
  // Checked at stages 1, 2 and 3, which pins the unlock to exactly 3.
  EXPECT_FALSE(Presenter()->HasViewPresenter<screens::HintPresenter>()) << "stage 2 is below the unlock level";
  h.context->LevelProgression().NextLevelId();
  Presenter()->CheckShowUI();
  ASSERT_TRUE(Presenter()->HasViewPresenter<screens::HintPresenter>());
  engine::LogCapture log;
  Presenter()->CheckShowUI();
  EXPECT_TRUE(log.Lines().empty()) << "a second check adds and logs nothing";

  // Play shows the overlay without its hint button; the win hides it.
  EventBus::Broadcast(EventKey::StartPlaying);
  auto hint = Presenter()->GetViewPresenter<screens::HintPresenter>();
  EXPECT_TRUE(hint->IsShowing());
  // The overlay and its button are shown separately: play brings up the overlay while the button
  // stays inactive.
  EXPECT_FALSE(hint->View()->HintButton()->Owner()->ActiveSelf());
  EventBus::Broadcast(EventKey::StopPlaying);
  EXPECT_FALSE(hint->IsShowing());
}

TEST_F(GameplaySceneTest, ReplayReloadsTheWholeScene) {
  Enter({.stage = 1});
  const int before = entries;
  Presenter()->replayButton->onClick.Invoke();
  // Unlike Restart, the replay button builds a new scene. The old one disappears in between, so
  // the condition has to allow for Scene being null.
  ASSERT_TRUE(FramesUntil([&] { return entries == before + 1 && Scene() && Scene()->LevelScriptDone(); }));
  EXPECT_EQ(LevelStatus("_start").size(), 2u);
}

TEST_F(GameplaySceneTest, EnteringLogsTheLevelStartBeforeItsUserPropertyAndAResetTheOtherWayRound) {
  const auto& journal = h.analytics->Journal();
  // Entries carry a rising sequence number. Remembering the last one, or 0 for an empty journal,
  // lets names skip whatever came before the entry.
  const std::uint64_t before = journal.Entries().empty() ? 0 : journal.Entries().back().sequence;
  Enter({.stage = 1});
  // Reads the live journal from the same starting point on every call, so the second result
  // contains the first two names followed by the two from the reset.
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& entry : journal.Of("analytics", engine::sdk::SdkJournal::Call)) {
      if (entry.sequence <= before) continue;
      const std::string name = entry.payload.value("name", std::string());
      if (name == "level_status" || name == "unlock_level") out.push_back(name);
    }
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"level_status", "unlock_level"}));
  EventBus::Broadcast(EventKey::Restart);
  h.Frames(5);
  // On a reset the user property goes out before the level start, the reverse of entering. Both
  // orders are fixed here, so merging the two paths would change what is reported.
  EXPECT_EQ(names(), (std::vector<std::string>{"level_status", "unlock_level", "unlock_level", "level_status"}));
}

// What an old level's script leaves going must never act once the level is reset, even
// where its commands ignore cancellation (an animation wait), whatever its timing.
TEST_F(GameplaySceneTest, AnOldLevelsUncancellableWorkNeverActsOnTheNextLevel) {
  Enter({.stage = 1});
  // The commands below act on this actor, so the test first makes sure the script has created it.
  ASSERT_TRUE(FramesUntil([this] { return Scene()->GetWorld()->HasActor("Hero"); }));
  auto factory = Scene()->GetCommandFactory();
  bool acted = false;
  auto tail = factory->Sequence();
  // The wait on the animation is far longer than the test and does not react to cancellation, so
  // the steps behind it are what the reset has to hold back.
  tail->Add(factory->PlayAnim("Hero", "idle", false, 0, 0, 600))
      ->Add(factory->Run([&acted] { acted = true; }))
      ->Add(factory->SetPosition("Hero", "HeroStart", 5, 5, 0));
  engine::Task<void> old;
  {
    // Started inside the level's scope, the sequence belongs to that level just as a script's own
    // work does, and the reset ends it through that scope. Run outside the guard, it would not be
    // tied to the level.
    engine::ScopeGuard level(Scene()->LevelScope());
    old = tail->Execute();
  }
  h.Frames(2);
  EventBus::Broadcast(EventKey::Restart);
  ASSERT_TRUE(FramesUntil([this] { return Scene()->LevelScriptDone(); }));
  h.Frames(120);
  // The task ends as cancelled even though the step it was waiting on ignores cancellation.
  EXPECT_TRUE(old.IsCanceled());
  EXPECT_FALSE(acted) << "the old level's instant steps never ran";
}

// A command kept past its scene's unload (a script's table, a late callback) has nothing
// left to act on: it fails with a clear error and touches no freed object.
TEST_F(GameplaySceneTest, ACommandRunAfterItsSceneUnloadedFailsCleanly) {
  Enter({.stage = 1});
  ASSERT_TRUE(FramesUntil([this] { return Scene()->GetWorld()->HasActor("Hero"); }));
  auto factory = Scene()->GetCommandFactory();
  // Four kinds of command, built while the scene is alive but not run. The shared pointers keep
  // the commands alive after it, though not the things they act on.
  std::vector<std::shared_ptr<level::commands::BaseCommand>> kept{
      factory->MoveToPoint("Hero", "HeroStart", "HeroStand", 1.0f), factory->CreateActor("Key"),
      factory->LoadWorld("World1"), factory->SetPosition("Hero", "HeroStart", 0, 0, 0)};
  h.context->LoadSceneAsync<MenuStub>();
  // The reference turning null proves the old scene is destroyed, not merely left.
  ASSERT_TRUE(FramesUntil([this] { return Scene() == nullptr; }));
  h.Frames(5);

  for (const auto& command : kept) {
    engine::Task<void> run = command->Execute();
    h.Frames(2);
    // A faulted task rather than a cancelled one: the caller should learn that the target no
    // longer exists, and the text has to say so.
    ASSERT_TRUE(run.IsFaulted()) << command->TypeName();
    EXPECT_NE(engine::DescribeException(run.Exception()).find("gone"), std::string::npos) << command->TypeName();
  }
}

// A pooled object that the next level or a screen takes from the pool is never moved by the
// delayed work of the level that used it before.
TEST_F(GameplaySceneTest, APooledObjectTakenAgainAfterAResetIsLeftAloneByTheOldLevel) {
  Enter({.stage = 1});
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  ASSERT_NE(pool, nullptr);
  auto templ = engine::Template::FromBuilder("PooledMark", [](engine::GameObject&) {});
  // With a single object preloaded, the later spawn has to return the same one, and the test
  // depends on that.
  pool->Preload(templ, 1);
  engine::GameObject* mark = nullptr;
  {
    engine::ScopeGuard level(Scene()->LevelScope());
    mark = pool->Spawn(templ, engine::Vec3(0, 0, 0), engine::Quat());
    ASSERT_NE(mark, nullptr);
    // Made inside the level's scope and delayed by half a second, so it has not begun to move
    // anything when the object goes back to the pool.
    engine::DOMove(mark->GetTransform(), engine::Vec3(50, 0, 0), 2.0f).SetDelay(0.5f);
  }
  pool->Despawn(mark);
  EventBus::Broadcast(EventKey::Restart);
  h.Frames(2);
  // Spawned at x -3, away from both ends of the old movement from 0 to 50, so any pull from the
  // old tween would show.
  engine::GameObject* again = pool->Spawn(templ, engine::Vec3(-3, 0, 0), engine::Quat());
  ASSERT_EQ(again, mark) << "the pool hands the same object out again";
  // Outlasts the old tween's delay and duration, 2.5 seconds together. The comparison after it is
  // exact because nothing at all may have written to the position.
  h.Frames(240);
  EXPECT_EQ(again->GetTransform()->Position().x, -3.0f);
  pool->Despawn(again);
}

} // namespace
