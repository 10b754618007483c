/*
 * Runs whole scene loads on a real engine without a display and checks the order, the frames and
 * the progress values they produce. Test versions of the context, controllers, transitions and
 * loading screen write named events through a global pointer into the fixture's Journal.
 * SetUpScenes registers a builder per scene, Boot steps until the first controller is entered and
 * then clears the events, and a test asks the context for a change and steps until the event it
 * wants. Settings such as exitFrames and initializeFrames have to be set before that set-up and
 * first load, which read them.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Awaitables.h"
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/scenes/Application.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"
#include "framework/EventBus.h"
#include "framework/ServiceLocator.h"
#include "framework/assets/IAssetLoader.h"
#include "framework/context/BaseContext.h"
#include "framework/context/Persistent.h"
#include "framework/context/SceneData.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/controllers/NullSceneController.h"
#include "framework/dialogs/DialogComponents.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/YesNoDialog.h"
#include "framework/pool/IPoolService.h"
#include "framework/pool/InternalPoolService.h"
#include "framework/services/AudioMaster.h"
#include "framework/services/GameplayCamera.h"
#include "framework/transitions/BaseLoadingScene.h"
#include "framework/transitions/BaseSceneTransition.h"
#include "framework/transitions/NullLoadingScene.h"
#include "framework/transitions/NullSceneTransition.h"
#include "support/ProcessState.h"

namespace sceneflowtest {

using framework::BaseContext;
using framework::SceneData;

// What the flow did, in order, and the frame of each event's first occurrence.
struct Journal {
  std::vector<std::string> events;
  // Written with try_emplace, so a later occurrence leaves the first frame in place until the map
  // is cleared.
  std::map<std::string, std::int64_t> frameOf;
  // Keeps each value, unlike the event list, which folds repeats. Entry i belongs to the frame at
  // entry i of screenProgressFrames.
  std::vector<float> screenProgress;
  std::vector<std::int64_t> screenProgressFrames;
  std::vector<float> contextProgress;
  int preInitializations = 0;

  void Add(const std::string& event) {
    // Runs of one repeated event (progress, execute) read as one entry.
    if (events.empty() || events.back() != event) events.push_back(event);
    frameOf.try_emplace(event, engine::Time::FrameCount());
  }
  // Counts runs, not calls: five executes in a row give 1, but two executes with another event
  // between them give 2.
  std::int64_t Count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }
};
// Set by the fixture's constructor and cleared in its destructor body, which runs before the
// members are destroyed. Hooks called while the engine is torn down therefore write nothing.
Journal* g_journal = nullptr;
void Note(const std::string& event) {
  if (g_journal) g_journal->Add(event);
}

// Gives every request a text after one frame.
class FrameAssetLoader final : public framework::IAssetLoader {
public:
  engine::Task<framework::LoadedAsset> LoadAssetAsync(const framework::LoadingRequest& request) override {
    return Load(request.Path);
  }
  void Release(const framework::LoadedAsset&) override {}

private:
  // Takes the path by value: a coroutine keeps its parameters in its own frame, so the text is
  // still there after the wait even if the request is not.
  static engine::Task<framework::LoadedAsset> Load(std::string path) {
    engine::Task<void> frame = engine::NextFrame();
    co_await frame;
    // The loaded text is the path itself, so no asset files are needed.
    co_return framework::LoadedAsset::Of(std::make_shared<std::string>(path));
  }
};

class TestContext : public BaseContext {
public:
  TestContext() : BaseContext(std::make_shared<FrameAssetLoader>()) {}
  // Extra frames Initialize waits after the base part; the scene's builder sets it right after
  // adding the component.
  int initializeFrames = 0;

protected:
  void PreInitialize() override {
    if (g_journal) ++g_journal->preInitializations;
    Note("ctx.preInitialize");
  }
  // Awaits the base first, then the extra frames. The event is noted before SetInitialized(true),
  // so it comes ahead of whatever the flag sets off in the journal.
  engine::Task<void> Initialize() override {
    engine::Task<void> base = BaseContext::Initialize();
    co_await base;
    for (int i = 0; i < initializeFrames; ++i) {
      engine::Task<void> frame = engine::NextFrame();
      co_await frame;
    }
    Note("ctx.initialized");
    SetInitialized(true);
  }
  void StartChangeScene() override { Note("ctx.startChangeScene"); }
  // Goes to its own list and not to the events, which keeps the expected step sequences free of
  // it.
  void OnLoadSceneProgress(float percentage) override {
    if (g_journal) g_journal->contextProgress.push_back(percentage);
  }
  void OnLoadSceneComplete() override { Note("ctx.loadSceneComplete"); }
  void OnFocus(bool hasFocus) override { Note(hasFocus ? "ctx.focus" : "ctx.unfocus"); }
  void OnPause(bool pause) override { Note(pause ? "ctx.pause" : "ctx.resume"); }
  void OnQuit() override { Note("ctx.quit"); }
};

// The tag makes each instantiation a distinct type. That matters because the scene table finds a
// scene by its controller type, and it also gives each one its own request list.
template <class Tag> class TestController : public framework::BaseSceneController<TestContext> {
public:
  // Static because a scene's builder creates the controller during the load, when the test has no
  // instance to configure. It outlives a test, so the fixture empties it.
  static inline std::vector<std::string> requests;
  static std::string Name() { return Tag::name; }

  // The suffix records whether IsInitialized() was already true at this call, so a wrong order
  // shows up as a different event. Each path doubles as the asset's id.
  void RequestAssets() override {
    Note(Name() + (IsInitialized() ? ".initialize" : ".requestAssets-uninitialized"));
    for (const auto& path : requests)
      RequestAsset<std::string>(path, path);
  }
  // Noted before the base runs, so the exit comes ahead of anything the base's work writes.
  void Exit(bool reload) override {
    Note(Name() + (reload ? ".exit(reload)" : ".exit"));
    BaseSceneController<TestContext>::Exit(reload);
  }
  void Execute() override {
    Note(Name() + ".execute");
    BaseSceneController<TestContext>::Execute();
  }
  void Focus() override { Note(Name() + ".focus"); }
  void Unfocus() override { Note(Name() + ".unfocus"); }

protected:
  void OnEnter() override { Note(Name() + ".enter"); }
};
struct BootTag {
  static constexpr const char* name = "Boot";
};
struct MenuTag {
  static constexpr const char* name = "Menu";
};
struct UnmappedTag {
  static constexpr const char* name = "Unmapped";
};
using BootController = TestController<BootTag>;
using MenuController = TestController<MenuTag>;
using UnmappedController = TestController<UnmappedTag>;

// A transition that takes `frames` frames to finish.
class TestTransition final : public framework::BaseSceneTransition {
public:
  std::string label;
  int frames = 0;
  int left = 0;
  bool started = false;
  // With zero frames the transition is done before this call returns, without waiting for an
  // Update.
  void StartTransition() override {
    BaseSceneTransition::StartTransition();
    Note(label + ".start");
    started = true;
    left = frames;
    if (left == 0) SetDone(true);
  }

protected:
  // The tests short-circuit, so the countdown does not move before the start or after the end.
  // With frames = 2, the first Update brings left to 1 and returns, and the second brings it to 0
  // and finishes.
  void Update() override {
    if (!started || IsDone() || --left > 0) return;
    SetDone(true);
  }
  void EndTransition() override { Note(label + ".done"); }
};

class TestLoadingScreen final : public framework::BaseLoadingScene {
public:
  void StartLoading(BaseContext& context) override {
    BaseLoadingScene::StartLoading(context);
    Note("screen.start");
  }
  void LoadingProgress(float percentage) override {
    Note("screen.progress");
    if (g_journal) {
      // Both lists grow in the same call, which keeps their indexes paired.
      g_journal->screenProgress.push_back(percentage);
      g_journal->screenProgressFrames.push_back(engine::Time::FrameCount());
    }
  }
  void EndLoading() override { Note("screen.end"); }
};

// The builder captures copies because it may run after this function has returned. The label names
// the template and also prefixes the transition's events.
engine::TemplateRef TransitionTemplate(std::string label, int frames) {
  return engine::Template::FromBuilder(label, [label, frames](engine::GameObject& root) {
    auto* transition = root.AddComponent<TestTransition>();
    transition->label = label;
    transition->frames = frames;
  });
}
engine::TemplateRef LoadingTemplate() {
  return engine::Template::FromBuilder("Loading",
                                       [](engine::GameObject& root) { root.AddComponent<TestLoadingScreen>(); });
}
engine::TemplateRef NullTransitionTemplate() {
  return engine::Template::FromBuilder(
      "NullTransition", [](engine::GameObject& root) { root.AddComponent<framework::NullSceneTransition>(); });
}

// The real engine, headless, with the scene loader and the application callbacks.
struct SceneFlowTest : ::testing::Test {
  // Member order matters here: the journal is built before the engine and destroyed after it, and
  // the loader's initializer needs the engine to exist.
  Journal journal;
  engine::Engine engine;
  engine::SceneLoader loader{engine};
  engine::Application app;
  engine::Ref<TestContext> context;
  int exitFrames = 0;
  int initializeFrames = 0;
  // Left empty to get the default Boot and Menu table; a test with its own table fills it before
  // SetUpScenes.
  std::vector<std::shared_ptr<const SceneData>> table;
  testsupport::ProcessState state_;

  // The request lists are static, so they are emptied both before and after a test to keep one
  // test's paths out of the next.
  SceneFlowTest() {
    g_journal = &journal;
    BootController::requests.clear();
    MenuController::requests.clear();
  }
  ~SceneFlowTest() override {
    g_journal = nullptr;
    BootController::requests.clear();
    MenuController::requests.clear();
  }

  // Enter transitions take no frames and exit transitions take exitFrames. That value is copied
  // into the templates here, so changing it later has no effect on them.
  void SetUpScenes() {
    if (table.empty()) {
      table = {SceneData::Of<BootController>("Boot", LoadingTemplate(), TransitionTemplate("bootEnter", 0),
                                             TransitionTemplate("bootExit", exitFrames)),
               SceneData::Of<MenuController>("Menu", LoadingTemplate(), TransitionTemplate("menuEnter", 0),
                                             TransitionTemplate("menuExit", exitFrames))};
    }
    // Runs again when Boot is reloaded and then makes a second context.
    loader.Register("Boot", [this](engine::Scene& scene) {
      auto* ctx = scene.CreateGameObject("Context")->AddComponent<TestContext>();
      ctx->initializeFrames = initializeFrames;
      ctx->SetSceneData(table);
      ctx->SetStartingScene<BootController>();
      // Keeps the first context while it is alive, so a reload does not replace the one the tests
      // watch.
      if (!context.Get()) context = engine::Ref<TestContext>(ctx);
      scene.CreateGameObject("Controller")->AddComponent<BootController>();
    });
    // Builds no context, so entering Menu depends on the one from Boot surviving the change.
    loader.Register("Menu",
                    [](engine::Scene& scene) { scene.CreateGameObject("Controller")->AddComponent<MenuController>(); });
  }
  // Clears the events, first frames and pre-initialization count of the first load, so what
  // follows belongs to the test. The progress lists are left as they are; the first scene shows no
  // loading screen and adds nothing to them.
  void Boot() {
    SetUpScenes();
    loader.LoadSceneAsync("Boot");
    RunUntil([this] { return context.Get() && context->CurrentSceneController().IsEnter(); });
    journal.events.clear();
    journal.frameOf.clear();
    journal.preInitializations = 0;
  }
  // The condition is checked before each step, so one that already holds costs no frame. The
  // default limit of 600 steps is ten seconds of game time. A failed ASSERT returns from this
  // helper alone, and the calling test runs on.
  template <class Pred> void RunUntil(Pred done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i)
      engine.Step(1.0f / 60.0f);
    ASSERT_TRUE(done()) << "did not happen within " << limit << " frames";
  }
  // Looks at the events since the last clear. After Boot() it is false for "Boot" until a fresh
  // Boot controller enters.
  bool Entered(const std::string& name) const {
    return std::find(journal.events.begin(), journal.events.end(), name + ".enter") != journal.events.end();
  }
  std::int64_t Frame() const { return engine::Time::FrameCount(); }
};

TEST_F(SceneFlowTest, FirstSceneInitializesRequestsPreloadsThenEntersBeforeItsTransition) {
  initializeFrames = 3;
  // Set before the load starts, since the controller reads the list while the scene is being
  // brought up.
  BootController::requests = {"Sprites/A", "Sprites/B"};
  SetUpScenes();
  loader.LoadSceneAsync("Boot");
  RunUntil([this] { return journal.Count("ctx.loadSceneComplete") > 0; });

  // The first scene has no exit, no scene-change hook and no loading screen, and its controller
  // enters before the enter transition. In a scene change the controller enters after it.
  EXPECT_EQ(journal.events,
            (std::vector<std::string>{"ctx.preInitialize", "ctx.initialized", "Boot.initialize", "Boot.enter",
                                      "bootEnter.start", "bootEnter.done", "ctx.loadSceneComplete"}));
  // Initialization runs across frames and the preload is awaited before the enter.
  EXPECT_EQ(journal.frameOf["ctx.initialized"] - journal.frameOf["ctx.preInitialize"], 3);
  EXPECT_GE(journal.frameOf["Boot.enter"] - journal.frameOf["Boot.initialize"], 2);
  EXPECT_NE(context->GetRequestedAsset<std::string>("Sprites/B"), nullptr);
  EXPECT_EQ(BaseContext::Instance(), context.Get());
}

TEST_F(SceneFlowTest, EachFrameExecutesTheEnteredControllerOnce) {
  Boot();
  auto* controller = dynamic_cast<BootController*>(&context->CurrentSceneController());
  ASSERT_NE(controller, nullptr);
  int executes = 0;
  journal.events.clear();
  for (int i = 0; i < 5; ++i) {
    engine.Step(1.0f / 60.0f);
    // Repeats fold into one entry, so the journal is emptied after each step; otherwise five
    // frames of executes would add up wrongly.
    executes += static_cast<int>(journal.Count("Boot.execute"));
    journal.events.clear();
  }
  EXPECT_EQ(executes, 5);
}

TEST_F(SceneFlowTest, SceneChangeRunsItsStepsInOrder) {
  // Has to come before Boot, which builds the exit transition's template from it.
  exitFrames = 2;
  Boot();
  engine::Scene* bootScene = engine.Scenes().ActiveScene();
  // Created in the Boot scene and marked persistent, so it should be found in the persistent scene
  // once Boot is gone.
  bootScene->CreateGameObject("Keeper")->AddComponent<framework::Persistent>();
  context->LoadSceneAsync<MenuController>();
  RunUntil([this] { return Entered("Menu"); });

  // The two screen.progress entries are two runs: one while the engine loads the scene, one after
  // Menu's controller has been initialized. Values within a run fold together.
  EXPECT_EQ(journal.events, (std::vector<std::string>{
                                "Boot.exit", "bootExit.start", "bootExit.done", "ctx.startChangeScene", "screen.start",
                                "screen.progress", "ctx.loadSceneComplete", "Menu.initialize", "screen.progress",
                                "menuEnter.start", "menuEnter.done", "screen.end", "Menu.enter"}));
  // The old pointer is compared as an address and not followed, because its scene has been
  // replaced by now.
  EXPECT_NE(engine.Scenes().ActiveScene(), bootScene);
  EXPECT_NE(engine.Scenes().PersistentScene()->FindRoot("Keeper"), nullptr);
  EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Menu");
  // The exit transition is waited for: two frames pass before the scene change goes on.
  EXPECT_EQ(journal.frameOf["ctx.startChangeScene"] - journal.frameOf["bootExit.start"], 2);
  // One frame between the last progress value and the enter transition (plus the filler's own wait).
  EXPECT_EQ(journal.frameOf["menuEnter.start"] - journal.screenProgressFrames.back(), 2);
  // The enter transition takes zero frames, so its start, its end and the controller's enter share
  // a frame.
  EXPECT_EQ(journal.frameOf["Menu.enter"], journal.frameOf["menuEnter.start"]);
  EXPECT_FALSE(context->IsLoading());
}

TEST_F(SceneFlowTest, LoadProgressStaysInItsBandsAndFillsAboutOneSecondWithoutRequests) {
  Boot();
  context->LoadSceneAsync<MenuController>();
  RunUntil([this] { return Entered("Menu"); });

  const auto& p = journal.screenProgress;
  ASSERT_FALSE(p.empty());
  EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
  // The engine phase: 0.05 to 0.5 as the load climbs to 0.9, with the context told the same values.
  const std::vector<float> enginePhase{0.05f, 0.2f, 0.35f, 0.5f};
  // The four values fit 0.05 + 0.5 × load for loads of 0, 0.3, 0.6 and 0.9; the last gives 0.05 +
  // 0.45 = 0.5. Asserting the size first keeps the loop within contextProgress.
  ASSERT_EQ(journal.contextProgress.size(), enginePhase.size());
  for (std::size_t i = 0; i < enginePhase.size(); ++i) {
    EXPECT_NEAR(p[i], enginePhase[i], 1e-5f);
    EXPECT_NEAR(journal.contextProgress[i], enginePhase[i], 1e-5f);
  }
  // The filler: from just above 0.5 to exactly 1 over about sixty frames of game time.
  const std::size_t filler = p.size() - enginePhase.size();
  // Counts what follows the four engine values. Anything from 59 to 61 passes, which leaves room
  // for rounding in the summed frame times.
  EXPECT_NEAR(static_cast<double>(filler), 60.0, 1.0);
  EXPECT_GT(p[enginePhase.size()], 0.5f);
  EXPECT_FLOAT_EQ(p.back(), 1.0f);
}

TEST_F(SceneFlowTest, PreloadProgressFollowsThePreloader) {
  Boot();
  // Set after the first load and before the change, in time for Menu's controller to read it.
  MenuController::requests = {"a", "b", "c", "d"};
  context->LoadSceneAsync<MenuController>();
  RunUntil([this] { return Entered("Menu"); });

  // Skips the four values of the engine phase, which do not follow the preloader.
  std::vector<float> preload(journal.screenProgress.begin() + 4, journal.screenProgress.end());
  ASSERT_FALSE(preload.empty());
  for (float value : preload) {
    // 0.5 + 0.5 × the preloader's progress, which moves in quarters.
    const float quarters = (value - 0.5f) * 2.0f * 4.0f;
    EXPECT_NEAR(quarters, std::round(quarters), 1e-4f) << value;
    EXPECT_LE(value, 1.0f);
  }
  EXPECT_FLOAT_EQ(preload.front(), 0.5f);
  EXPECT_NE(context->GetRequestedAsset<std::string>("d"), nullptr);
}

TEST_F(SceneFlowTest, ReloadingTheCurrentTypeExitsWithReloadAndEntersAFreshController) {
  Boot();
  // A Ref rather than a raw pointer, because it reads as null once the component is destroyed,
  // which is what the test asks below.
  engine::Ref<engine::Component> before(dynamic_cast<engine::Component*>(&context->CurrentSceneController()));
  context->LoadSceneAsync<BootController>();
  RunUntil([this] { return Entered("Boot"); });

  EXPECT_EQ(journal.events.front(), "Boot.exit(reload)");
  EXPECT_EQ(before.Get(), nullptr);
  EXPECT_TRUE(context->CurrentSceneController().IsEnter());
  // The reloaded scene's builder made no second context: the first one is still the instance.
  EXPECT_EQ(BaseContext::Instance(), context.Get());
  // Boot() reset this count, so a second context that got as far as PreInitialize would make it 1.
  EXPECT_EQ(journal.preInitializations, 0);
  // The Boot builder did create another Context object during the reload. After one more step it
  // is no longer in the active scene.
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(engine.Scenes().ActiveScene()->FindRoot("Context"), nullptr);
}

TEST_F(SceneFlowTest, RequestsDuringALoadAndUnmappedTypesAreRefused) {
  Boot();
  engine::LogCapture log;
  // This type has no entry in the table: the request logs an error and the current scene gets no
  // exit.
  context->LoadSceneAsync<UnmappedController>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Scene type does not exist"));
  EXPECT_TRUE(journal.events.empty());

  // The first request starts a load, so the second one, made at once, is ignored. Had it been
  // taken, the journal would show an exit with reload.
  context->LoadSceneAsync<MenuController>();
  context->LoadSceneAsync<BootController>();
  RunUntil([this] { return journal.Count("ctx.loadSceneComplete") > 0; });
  // Accepted again as soon as the new scene has loaded, before its controller is entered.
  EXPECT_FALSE(context->IsLoading());
  EXPECT_FALSE(Entered("Menu"));
  RunUntil([this] { return Entered("Menu"); });
  EXPECT_EQ(journal.Count("Boot.exit(reload)"), 0);
  EXPECT_EQ(journal.Count("Boot.exit"), 1);
}

TEST_F(SceneFlowTest, BetweenExitAndTheNewControllerTheNullControllerStandsIn) {
  Boot();
  context->LoadSceneAsync<MenuController>();
  // No frame has been stepped since the request: the old controller is replaced within the
  // LoadSceneAsync call itself.
  EXPECT_EQ(&context->CurrentSceneController(), &framework::NullSceneController::Instance());
  // Focus changes reach the hook but no dead controller.
  app.RaiseFocus(false);
  EXPECT_EQ(journal.Count("ctx.unfocus"), 1);
  EXPECT_EQ(journal.Count("Boot.unfocus"), 0);
}

TEST_F(SceneFlowTest, ApplicationCallbacksReachTheContextOnlyOnceInitialized) {
  initializeFrames = 5;
  SetUpScenes();
  loader.LoadSceneAsync("Boot");
  // The builder sets the reference while the context still has its five extra frames to wait, so
  // the callbacks below arrive before it is initialized.
  RunUntil([this] { return context.Get() != nullptr; });
  app.RaiseFocus(false);
  app.RaisePause(true);
  EXPECT_EQ(journal.Count("ctx.unfocus") + journal.Count("ctx.pause") + journal.Count("Boot.unfocus"), 0);

  RunUntil([this] { return Entered("Boot"); });
  app.RaiseFocus(true);
  app.RaisePause(false);
  app.RaiseQuit();
  // No step lies between the three raises, so the last four events are theirs. Focus reaches both
  // context and controller; pause and quit appear for the context alone.
  const std::vector<std::string> tail(journal.events.end() - 4, journal.events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"ctx.focus", "Boot.focus", "ctx.resume", "ctx.quit"}));
}

TEST_F(SceneFlowTest, SceneTableLogsItsFaultsAndKeepsTheFirstOfADuplicate) {
  // Filled before Boot, so SetUpScenes keeps it. The entries are a null, one without a controller
  // type, a good one, and a second one for the same controller type.
  table = {
      nullptr,
      std::make_shared<const SceneData>("Typeless", std::nullopt, LoadingTemplate(), NullTransitionTemplate(),
                                        NullTransitionTemplate()),
      SceneData::Of<BootController>("Boot", LoadingTemplate(), NullTransitionTemplate(), NullTransitionTemplate()),
      SceneData::Of<BootController>("BootCopy", LoadingTemplate(), NullTransitionTemplate(), NullTransitionTemplate())};
  // Opened before Boot because the table's faults are logged while the first scene comes up.
  engine::LogCapture log;
  Boot();
  // Matched as the messages are spelled in the log, so a reworded message has to be changed here
  // too.
  for (const char* text : {"Scene mapping is misisng. Please check scene data",
                           "Scene Type is missing. Please check scene controller type of Typeless",
                           "Duplicate scene data type between Boot and BootCopy"}) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, text)) << text;
  }
  EXPECT_EQ(context->CurrentSceneData()->SceneName(), "Boot");
}

TEST_F(SceneFlowTest, AnUnmappedStartingSceneIsLoggedAndEntersNothing) {
  // Called for the table it fills, which the builder below hands to its own context.
  // UnmappedController is missing from that table.
  SetUpScenes();
  loader.Register("Start", [this](engine::Scene& scene) {
    auto* ctx = scene.CreateGameObject("Context")->AddComponent<TestContext>();
    ctx->SetSceneData(table);
    ctx->SetStartingScene<UnmappedController>();
    context = engine::Ref<TestContext>(ctx);
  });
  engine::LogCapture log;
  loader.LoadSceneAsync("Start");
  // A fixed number of frames, since nothing is entered and there is no event to wait for.
  engine.RunFrames(10);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Null mapping at type"));
  EXPECT_FALSE(context->CurrentSceneController().IsEnter());
}

// The listener is a plain function, so its count lives in a global, which the test sets to zero
// before use.
int g_heard = 0;
void Heard() { ++g_heard; }
engine::Task<void> Forever() {
  for (;;) {
    engine::Task<void> frame = engine::NextFrame();
    co_await frame;
  }
}

// Reset works in two stages. The context stops being initialized at once, but the bus still
// delivers until the frame ends: the first broadcast is heard and the one after the step is not,
// although the listener was registered as permanent.
TEST_F(SceneFlowTest, ResetStopsSharedRoutinesAndEmptiesTheBusAtTheEndOfTheFrame) {
  Boot();
  g_heard = 0;
  framework::EventBus::AddListener("ping", &Heard, true);
  engine::Task<void> routine = context->Routines().Start(Forever());
  context->Reset();
  EXPECT_FALSE(context->IsInitialized());
  framework::EventBus::Broadcast("ping");
  EXPECT_EQ(g_heard, 1);

  // Emptied so that the last check sees just the events of the frame after the reset.
  journal.events.clear();
  engine.Step(1.0f / 60.0f);
  framework::EventBus::Broadcast("ping");
  EXPECT_EQ(g_heard, 1);
  EXPECT_EQ(context->Routines().RunningCount(), 0u);
  // No longer initialized: the entered controller is not run.
  EXPECT_EQ(journal.Count("Boot.execute"), 0);
}

// A shared routine that asks for the change, then would go on waiting.
engine::Task<void> AskForMenu(BaseContext* context, bool* resumedAfterAsking) {
  engine::Task<void> frame = engine::NextFrame();
  co_await frame;
  // The change stops the shared routines, this one included. The call still returns, and the
  // routine then stays at its next wait, so the flag below is not set.
  context->LoadSceneAsync<MenuController>();
  engine::Task<void> after = engine::NextFrame();
  co_await after;
  *resumedAfterAsking = true;
}

TEST_F(SceneFlowTest, AChangeAskedFromASharedRoutineStopsThatRoutineButNotTheLoad) {
  Boot();
  bool resumed = false;
  (void)context->Routines().Start(AskForMenu(context.Get(), &resumed));
  // Reaching Menu shows that the load went on although the routine that asked for it was stopped.
  RunUntil([this] { return Entered("Menu"); });
  EXPECT_FALSE(resumed);
}

// End to end: the real engine boots headless into the first scene, then changes to the
// second behind a two-frame exit transition and a loading screen, watched frame by frame.
TEST_F(SceneFlowTest, EndToEndBootThenChangeSceneFrameByFrame) {
  // Boots without the Boot() helper, so the journal is not cleared and its counts cover both
  // scenes.
  exitFrames = 2;
  SetUpScenes();
  loader.LoadSceneAsync("Boot");
  app.RunFrames(engine, 20);
  ASSERT_TRUE(Entered("Boot"));
  EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Boot");

  std::vector<float> perFrame;
  std::vector<std::string> activeScene;
  context->LoadSceneAsync<MenuController>();
  for (int i = 0; i < 120 && !Entered("Menu"); ++i) {
    // The count before the step, so that values added by this one frame can be told apart.
    const std::size_t seen = journal.screenProgress.size();
    engine.Step(1.0f / 60.0f);
    // At most one progress value per frame, never falling.
    ASSERT_LE(journal.screenProgress.size(), seen + 1);
    if (journal.screenProgress.size() > seen) perFrame.push_back(journal.screenProgress.back());
    activeScene.push_back(engine.Scenes().ActiveScene()->Name());
  }
  ASSERT_TRUE(Entered("Menu"));
  EXPECT_TRUE(std::is_sorted(perFrame.begin(), perFrame.end()));
  // The context hears the engine phase alone, which ends at 0.5; the rest of the bar goes to the
  // loading screen.
  EXPECT_LE(*std::max_element(journal.contextProgress.begin(), journal.contextProgress.end()), 0.5f);
  EXPECT_FLOAT_EQ(perFrame.back(), 1.0f);
  EXPECT_EQ(activeScene.front(), "Boot");
  EXPECT_EQ(activeScene.back(), "Menu");
  // The context survived the change, and the old controller went with its scene.
  EXPECT_EQ(BaseContext::Instance(), context.Get());
  EXPECT_NE(engine.Scenes().PersistentScene()->FindRoot("Context"), nullptr);

  app.RunFrames(engine, 3);
  EXPECT_EQ(journal.Count("ctx.quit"), 1);
  EXPECT_GE(journal.Count("Menu.execute"), 1);
}

// The services a context installs at start-up stay reachable through the registry across a
// scene change, and the shipped dialog manager opens a dialog in the new scene.
TEST_F(SceneFlowTest, ServicesInstalledAtStartUpOutliveASceneChange) {
  // A local of the test, so it stays alive through both scenes and goes before the fixture's
  // engine does.
  engine::Audio audio(engine, std::make_unique<engine::NullAudioBackend>());
  // Registered under the interface type, which is also the type the lookups after the scene change
  // use.
  framework::ServiceLocator::Register<framework::IPoolService>(std::make_shared<framework::InternalPoolService>());
  framework::ServiceLocator::Register<framework::IAudioService>(std::make_shared<framework::AudioMaster>());
  framework::ServiceLocator::Register<framework::IGameplayCamera>(std::make_shared<framework::GameplayCamera>());
  // Both registrations come before the dialog manager's template is instantiated below.
  engine::RegisterEngineComponents();
  framework::RegisterDialogComponents();
  Boot();
  // Repeats the condition Boot() waits for, because a failed ASSERT inside that helper does not
  // end this test.
  ASSERT_TRUE(context.Get() && context->CurrentSceneController().IsEnter());
  engine::GameObject* dialogs = engine::Templates::Instantiate("Templates/Dialogs/DialogManager");
  ASSERT_NE(dialogs, nullptr);
  // The manager has to outlive the Boot scene, since the pointer taken below is used again after
  // the change.
  engine::DontDestroyOnLoad(dialogs);
  auto* manager = dialogs->GetComponent<framework::DialogManager>();
  ASSERT_NE(manager, nullptr);
  manager->Initialize();

  context->LoadSceneAsync<MenuController>();
  for (int i = 0; i < 120 && !Entered("Menu"); ++i)
    engine.Step(1.0f / 60.0f);
  ASSERT_TRUE(Entered("Menu"));

  EXPECT_NE(framework::ServiceLocator::GetService<framework::IPoolService>(), nullptr);
  EXPECT_NE(framework::ServiceLocator::GetService<framework::IAudioService>(), nullptr);
  EXPECT_NE(framework::ServiceLocator::GetService<framework::IGameplayCamera>(), nullptr);
  framework::YesNoDialog* dialog = nullptr;
  // The dialog pointer is filled in by the call. The owner's active state, checked last, shows
  // that the dialog is really up in the new scene and not merely created.
  ASSERT_TRUE(manager->TryShowModalDialog(framework::DialogId::GenericYesNo, dialog));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->Owner()->ActiveInHierarchy());
}

} // namespace sceneflowtest
