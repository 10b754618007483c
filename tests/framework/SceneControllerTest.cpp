/*
 * Checks a scene controller paired with a presenter, and the short-term memory store, mostly by
 * journalling hook calls as strings and comparing the whole sequence. The fixture puts controller
 * and presenter on one game object, gives both the same journal and links them; each test then
 * calls Initialize, Enter, Execute and Exit itself. One test, on shared routines, also steps
 * engine frames. The journal pointers have to be set before any hook runs, because the hooks use
 * them unchecked. Most memory tests need just a ShortTermMemory and no engine.
 */
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "framework/EventBus.h"
#include "framework/context/BaseContext.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/controllers/ISceneMemory.h"
#include "framework/controllers/ShortTermMemory.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "support/ProcessState.h"

namespace controllertest {

using engine::LogCapture;
using engine::LogLevel;
using engine::Task;
using framework::BaseContext;
using framework::BaseSceneController;
using framework::BaseScenePresenter;
using framework::BaseViewPresenter;
using framework::Callback;
using framework::EventBus;
using framework::ISceneMemory;
using framework::ShortTermMemory;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The time step handed to the engine for one frame, a sixtieth of a second.
constexpr float kFrame = 1.0f / 60.0f;
using Journal = std::vector<std::string>;

class TestContext final : public BaseContext {};
// Unrelated to TestContext apart from the base, so a controller typed for TestContext can be given
// a context that fails its cast.
class OtherContext final : public BaseContext {};

// Presenter and controller each name the other as a template argument, so one of them has to be
// declared ahead.
class TestController;

// Records the calls the controller makes on it.
class TestPresenter final : public BaseScenePresenter<TestController> {
public:
  // Counted rather than journalled, so that calls to Execute do not show up in the expected
  // sequences.
  void Execute() override {
    ++executes;
    BaseScenePresenter::Execute();
  }
  void Focus() override { journal->push_back("presenter.Focus"); }
  void Unfocus() override { journal->push_back("presenter.Unfocus"); }

  // Borrowed from the fixture, and null until SetUp assigns it.
  Journal* journal = nullptr;
  int executes = 0;

protected:
  void Initialize(TestController& controller) override;
};

class TestController final : public BaseSceneController<TestContext, TestPresenter> {
public:
  // Asks for nothing by itself, so the asset tests see just what they pass to Request.
  void RequestAssets() override {}

  // The protected asset helpers, for the tests.
  void Request(const std::string& id, const std::string& path) { RequestAsset<std::string>(id, path); }
  std::shared_ptr<std::string> Requested(const std::string& id) const { return GetRequestedAsset<std::string>(id); }
  bool HasRequested(const std::string& id) const { return HasRequestedAsset<std::string>(id); }

  Journal* journal = nullptr;

protected:
  // Writes down IsEnter() as it stands during the call, which lets a test show that the flag is
  // still false while the hook runs.
  void OnEnter() override { journal->push_back(std::string("OnEnter entered=") + (IsEnter() ? "1" : "0")); }
  void AfterPresenterInitialization() override {
    journal->push_back(std::string("AfterPresenterInitialization entered=") + (IsEnter() ? "1" : "0"));
  }
};

// Defined after TestController so that the type is complete here. Comparing addresses shows that
// the typed argument and SceneController() are the same object.
void TestPresenter::Initialize(TestController& controller) {
  journal->push_back(std::string("presenter.Initialize sameController=") +
                     (&controller == SceneController() ? "1" : "0"));
}

// A screen that records whether the exit hid it first.
class Screen final : public BaseViewPresenter<> {
public:
  // Passes the scene presenter's own transform to the base, so a test needs no extra game object
  // for the screen.
  Screen(BaseScenePresenter<>& scenePresenter, Journal& journal)
      : BaseViewPresenter(scenePresenter, scenePresenter.GetTransform()), journal_(journal) {}

protected:
  void AddViews() override {}
  void AddChildren() override {}
  void OnHide() override { journal_.push_back("screen.OnHide"); }
  void OnExit() override { journal_.push_back("screen.OnExit"); }

private:
  Journal& journal_;
};

// The value tells two records of the same type apart.
struct Marker : ISceneMemory {
  int value = 0;
  explicit Marker(int v = 0) : value(v) {}
};
// Adds nothing but a type of its own. A pointer to it converts to a Marker pointer, so the same
// object can be filed under either type.
struct DerivedMarker : Marker {
  using Marker::Marker;
};
// Stands for a type that has no record in the store.
struct OtherMarker : ISceneMemory {};

class SceneControllerTest : public ::testing::Test {
protected:
  // Initialize is left to the tests, since some of them check what the controller does before it.
  // The context sits on an object of its own, apart from the scene root.
  void SetUp() override {
    context_ = engine::CreateGameObject("Context")->AddComponent<TestContext>();
    engine::GameObject* root = engine::CreateGameObject("Scene");
    controller_ = root->AddComponent<TestController>();
    presenter_ = root->AddComponent<TestPresenter>();
    controller_->journal = &journal_;
    presenter_->journal = &journal_;
    controller_->SetScenePresenter(presenter_);
  }

  void Frame() { engine_.Step(kFrame); }

  // Declared first, so it is built before the other members and destroyed after them; state_,
  // declared last, is destroyed first.
  engine::Engine engine_;
  TestContext* context_ = nullptr;
  TestController* controller_ = nullptr;
  TestPresenter* presenter_ = nullptr;
  Journal journal_;
  testsupport::ProcessState state_;
};

// ---------------------------------------------------------------- lifecycle

TEST_F(SceneControllerTest, EnterRunsItsHooksAroundThePresenterAndOnlyThenCountsAsEntered) {
  // Initialize alone leaves IsEnter() false. During Enter both controller hooks still journal
  // entered=0, with the presenter's Initialize between them, and the flag reads true once Enter
  // has returned.
  controller_->Initialize(*context_);
  EXPECT_TRUE(controller_->IsInitialized());
  EXPECT_FALSE(controller_->IsEnter());

  controller_->Enter();
  EXPECT_THAT(journal_, ElementsAre("OnEnter entered=0", "presenter.Initialize sameController=1",
                                    "AfterPresenterInitialization entered=0"));
  EXPECT_TRUE(controller_->IsEnter());
  EXPECT_EQ(controller_->Context(), context_);
  EXPECT_EQ(controller_->ScenePresenter(), presenter_);
}

TEST_F(SceneControllerTest, ExecuteReachesThePresenterOnlyBetweenInitializeAndExit) {
  struct Step {
    const char* name;
    void (*act)(TestController&, TestContext&);
    bool reaches;
  };
  // The rows run in this order on one controller, so each starts from the state the row before
  // left behind. The last one calls Exit on a controller that has already exited.
  const Step steps[] = {
      {"before Initialize", [](TestController&, TestContext&) {}, false},
      {"after Initialize", [](TestController& c, TestContext& ctx) { c.Initialize(ctx); }, true},
      {"after Enter", [](TestController& c, TestContext&) { c.Enter(); }, true},
      {"after Exit", [](TestController& c, TestContext&) { c.Exit(false); }, false},
      {"after Exit with reload", [](TestController& c, TestContext&) { c.Exit(true); }, false},
  };
  for (const Step& step : steps) {
    step.act(*controller_, *context_);
    // Read after the step has acted, so the difference covers the one Execute call below and
    // nothing the step itself caused.
    const int before = presenter_->executes;
    controller_->Execute();
    EXPECT_EQ(presenter_->executes - before, step.reaches ? 1 : 0) << step.name;
  }
  EXPECT_FALSE(controller_->IsInitialized());
  EXPECT_FALSE(controller_->IsEnter());
}

TEST_F(SceneControllerTest, ExitHidesShowingScreensBeforeExitingThemAll) {
  controller_->Initialize(*context_);
  controller_->Enter();
  auto shown = std::make_shared<Screen>(*presenter_, journal_);
  presenter_->AddViewPresenter(shown);
  shown->Show();
  // Drops what Enter journalled, so the comparison below holds the exit's entries alone.
  journal_.clear();

  controller_->Exit(false);
  EXPECT_THAT(journal_, ElementsAre("screen.OnHide", "screen.OnExit"));
  EXPECT_FALSE(shown->IsShowing());
}

TEST_F(SceneControllerTest, ExitForgetsSceneListenersAndKeepsPermanentOnes) {
  Journal heard;
  // Two listeners on the same event differ in the last argument: false is dropped by the exit,
  // true is kept. One broadcast afterwards therefore leaves one entry.
  EventBus::AddListener("lvcom", Callback<>([&] { heard.push_back("scene"); }), false);
  EventBus::AddListener("lvcom", Callback<>([&] { heard.push_back("permanent"); }), true);
  controller_->Initialize(*context_);
  controller_->Enter();
  controller_->Exit(false);

  EventBus::Broadcast("lvcom");
  EXPECT_THAT(heard, ElementsAre("permanent"));
}

// The loop has no end of its own, so the routine stops counting when something cancels it and not
// before.
Task<void> CountFrames(int& frames) {
  for (;;) {
    auto next = engine::NextFrame();
    co_await next;
    ++frames;
  }
}

// Asks for the exit from inside a shared routine, as a screen's button handler would.
Task<void> ExitFromInside(TestController& controller, bool& carriedOn, int& framesAfter) {
  auto first = engine::NextFrame();
  co_await first;
  // The exit cancels this very routine, yet the call returns here and the next line still runs.
  // The cancellation shows at the following wait: framesAfter would grow if the routine were woken
  // again.
  controller.Exit(false);
  carriedOn = true;
  for (;;) {
    auto next = engine::NextFrame();
    co_await next;
    ++framesAfter;
  }
}

TEST_F(SceneControllerTest, ExitStopsTheSharedRoutinesIncludingTheOneThatAskedForIt) {
  controller_->Initialize(*context_);
  controller_->Enter();
  int counted = 0;
  bool carriedOn = false;
  int framesAfter = 0;
  Task<void> counter = context_->Routines().Start(CountFrames(counted));
  Task<void> asker = context_->Routines().Start(ExitFromInside(*controller_, carriedOn, framesAfter));

  Frame();
  EXPECT_TRUE(carriedOn) << "the asking routine runs on to its next wait";
  // Taken after the frame in which the exit happened, as the base for the bound on the stopped
  // counter.
  const int countedAtExit = counted;
  // A routine started after the exit, as the loading routine is, goes on.
  int loading = 0;
  Task<void> loader = context_->Routines().Start(CountFrames(loading));
  // The loader waits once per frame, so three steps bring its count to exactly 3.
  for (int i = 0; i < 3; ++i)
    Frame();

  EXPECT_TRUE(counter.IsCanceled());
  EXPECT_TRUE(asker.IsCanceled());
  // One extra count is tolerated. A counter that had survived the exit would have reached
  // countedAtExit + 3 after the three frames.
  EXPECT_LE(counted, countedAtExit + 1);
  EXPECT_EQ(framesAfter, 0);
  EXPECT_EQ(loading, 3);
  EXPECT_FALSE(loader.IsDone());
}

TEST_F(SceneControllerTest, FocusChangesReachThePresenterWhenThereIsOne) {
  // Neither Initialize nor Enter has run yet; having a presenter is enough for focus changes to be
  // passed on.
  controller_->Focus();
  controller_->Unfocus();
  EXPECT_THAT(journal_, ElementsAre("presenter.Focus", "presenter.Unfocus"));

  // A scene without a presenter, or whose presenter is gone, still enters, runs and exits.
  journal_.clear();
  engine::DestroyImmediate(presenter_);
  // A destroyed presenter reads as null, so the calls below run as if none had been set, and the
  // journal gets no presenter entries.
  EXPECT_EQ(controller_->ScenePresenter(), nullptr);
  controller_->Initialize(*context_);
  controller_->Enter();
  controller_->Execute();
  controller_->Focus();
  controller_->Exit(false);
  EXPECT_THAT(journal_, ElementsAre("OnEnter entered=0", "AfterPresenterInitialization entered=0"));
}

TEST_F(SceneControllerTest, TypedReadsAnswerNothingWhenAbsentAndThrowForAnotherType) {
  EXPECT_EQ(controller_->Context(), nullptr);
  OtherContext* other = engine::CreateGameObject("Other")->AddComponent<OtherContext>();
  controller_->Initialize(*other);
  // The typed read casts and throws, while the untyped base read below still returns the context.
  // Initialize thus accepted it, and the mismatch comes out at the read.
  EXPECT_THROW((void)controller_->Context(), std::bad_cast);
  EXPECT_EQ(controller_->BaseSceneController<>::Context(), other);

  // Derives from the untyped presenter base and not from TestPresenter, so setting it works and
  // the typed read throws.
  class Stranger final : public BaseScenePresenter<> {};
  controller_->SetScenePresenter(engine::CreateGameObject("Stranger")->AddComponent<Stranger>());
  EXPECT_THROW((void)controller_->ScenePresenter(), std::bad_cast);
}

// ---------------------------------------------------------------- asset requests

TEST_F(SceneControllerTest, RequestsWithAnEmptyIdOrPathAreRefusedPathFirst) {
  struct Case {
    const char* id;
    const char* path;
    const char* warning; // null: the request goes to the preloader
  };
  // The first row leaves both empty and expects the path warning, which fixes the order of the two
  // checks. The id is appended to the message, so an empty id leaves it ending in a space.
  const Case cases[] = {
      {"", "", "Asset has null path "},
      {"hero", "", "Asset has null path hero"},
      {"", "Art/hero", "Asset has null id "},
      {"hero", "Art/hero", nullptr},
  };
  controller_->Initialize(*context_);
  for (const Case& c : cases) {
    // The rows share one context, so without this the requests of an earlier row would be counted
    // in a later one.
    context_->GetAssetPreloader().Clear();
    LogCapture log;
    controller_->Request(c.id, c.path);
    const auto& requests = context_->GetAssetPreloader().Requests();
    if (c.warning) {
      // ASSERT rather than EXPECT, because the lines below index the first entry and must not run
      // on an empty list.
      ASSERT_EQ(log.Lines().size(), 1u) << c.id << "|" << c.path;
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
      EXPECT_EQ(log.Lines()[0].text, c.warning);
      EXPECT_THAT(requests, IsEmpty());
    } else {
      EXPECT_THAT(log.Lines(), IsEmpty());
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].Id, c.id);
      EXPECT_EQ(requests[0].Path, c.path);
    }
  }
}

TEST_F(SceneControllerTest, RequestedAssetsAreReadThroughTheContext) {
  controller_->Initialize(*context_);
  EXPECT_FALSE(controller_->HasRequested("title"));
  // Put straight into the context, with no request or preload, to show that the controller's reads
  // look there.
  context_->AddAsset<std::string>("title", std::make_shared<std::string>("Kelvra"));
  EXPECT_TRUE(controller_->HasRequested("title"));
  ASSERT_NE(controller_->Requested("title"), nullptr);
  EXPECT_EQ(*controller_->Requested("title"), "Kelvra");
}

// ---------------------------------------------------------------- short-term memory

TEST(ShortTermMemoryTest, OneRecordPerTypeTheLastOneKept) {
  ShortTermMemory memory;
  // The second Remember replaces the first record of that type, so the read below gives 2 and not
  // 1.
  memory.Remember(std::make_shared<Marker>(1));
  memory.Remember(std::make_shared<Marker>(2));
  ASSERT_TRUE(memory.HasMemory<Marker>());
  EXPECT_EQ(memory.RetrieveMemory<Marker>()->value, 2);
  EXPECT_FALSE(memory.HasMemory<OtherMarker>());
  EXPECT_EQ(memory.RetrieveMemory<OtherMarker>(), nullptr);
}

TEST(ShortTermMemoryTest, RecordsAreFiledUnderTheTypeArgumentNotTheirOwnType) {
  ShortTermMemory memory;
  // The type argument is deduced as DerivedMarker, so a lookup by the base type finds nothing.
  memory.Remember(std::make_shared<DerivedMarker>(7));
  EXPECT_EQ(memory.RetrieveMemory<Marker>(), nullptr);
  EXPECT_EQ(memory.RetrieveMemory<DerivedMarker>()->value, 7);

  // Naming Marker files the derived object under the base type. The store then holds 8 under
  // Marker and 7 under DerivedMarker.
  memory.Remember<Marker>(std::make_shared<DerivedMarker>(8));
  EXPECT_EQ(memory.RetrieveMemory<Marker>()->value, 8);
  EXPECT_EQ(memory.RetrieveMemory<DerivedMarker>()->value, 7) << "a separate record";
}

TEST(ShortTermMemoryTest, ForgettingAnswersWhetherThereWasARecord) {
  ShortTermMemory memory;
  EXPECT_FALSE(memory.Forget<Marker>());
  // Both ways of forgetting answer false on an empty store, so calling them without a record is
  // allowed.
  EXPECT_FALSE(memory.CheckAndForget<Marker>());

  memory.Remember(std::make_shared<Marker>());
  EXPECT_TRUE(memory.CheckAndForget<Marker>());
  EXPECT_FALSE(memory.CheckAndForget<Marker>());
  EXPECT_FALSE(memory.HasMemory<Marker>());

  memory.Remember(std::make_shared<Marker>());
  EXPECT_TRUE(memory.Forget<Marker>());
  EXPECT_FALSE(memory.Forget<Marker>());
}

TEST(ShortTermMemoryTest, TheOutFormAnswersTheRecordOrClearsTheArgument) {
  ShortTermMemory memory;
  auto stale = std::make_shared<Marker>(3);
  // Starts out non-null so that the failed read can be seen to clear it. The second pointer,
  // stale, keeps the record alive for the identity check further down.
  std::shared_ptr<Marker> out = stale;
  EXPECT_FALSE(memory.RetrieveMemory(out));
  EXPECT_EQ(out, nullptr);

  memory.Remember(stale);
  EXPECT_TRUE(memory.RetrieveMemory(out));
  EXPECT_EQ(out, stale);
  EXPECT_TRUE(memory.HasMemory<Marker>()) << "reading does not forget";
}

TEST_F(SceneControllerTest, TheContextsMemoryOutlivesASceneExit) {
  // Remembered before the controller is initialized and read after it has exited: the record
  // belongs to the context, not to the scene.
  context_->ShortTermMemory().Remember(std::make_shared<Marker>(5));
  controller_->Initialize(*context_);
  controller_->Enter();
  controller_->Exit(false);
  ASSERT_TRUE(context_->ShortTermMemory().HasMemory<Marker>());
  EXPECT_EQ(context_->ShortTermMemory().RetrieveMemory<Marker>()->value, 5);
}

} // namespace controllertest
