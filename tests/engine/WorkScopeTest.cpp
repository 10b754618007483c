// Work scopes: what a scope starts (coroutines, tweens, event handlers) stops acting once
// the scope has ended, even where the work waits without a cancellation token.
#include "engine/async/WorkScope.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Awaitables.h"
#include "engine/async/RoutineRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"
#include "support/Frames.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The engine is a member, so each test starts with its own, and frames pass only when a test calls
// Frames. Code between two such calls runs at a standstill, which lets a test look at the moment
// right after End.
class WorkScopeTest : public ::testing::Test {
protected:
  Engine engine_;
  void Frames(int n) { testsupport::StepFrames(engine_, n, kFrame); }
};

// Waits without a token (as an uncancellable wait does), then acts.
Task<void> WaitThenAct(std::vector<std::string>& log, double ms) {
  // Logged during the call itself: a task runs up to its first wait without needing a frame, and
  // the order checked in the handler test relies on that.
  log.push_back("start");
  auto wait = Delay(ms);
  co_await wait;
  log.push_back("acted");
}

// The name is taken by value so that it lives in the coroutine frame. The log is a reference and
// has to outlive the task.
Task<void> Instant(std::vector<std::string>& log, std::string name) {
  log.push_back(name);
  co_return;
}

// A wait, then instant steps: what a sequence of commands looks like.
Task<void> WaitThenInstantSteps(std::vector<std::string>& log) {
  auto wait = Delay(100);
  co_await wait;
  auto a = Instant(log, "a");
  co_await a;
  auto b = Instant(log, "b");
  co_await b;
}

Task<void> CleansUpOnCancel(std::vector<std::string>& log) {
  try {
    auto wait = Delay(1000);
    co_await wait;
    log.push_back("acted");
  } catch (const OperationCanceledException&) {
    log.push_back("cleaned up");
    // Thrown on so that the cancellation reaches the task. Swallowing it would let the coroutine
    // run to its normal end, and the test expects IsCanceled.
    throw;
  }
}

// The shared pointer is held by value, so the source stays alive as long as this coroutine does.
Task<void> AwaitForever(std::shared_ptr<TaskCompletionSource<void>> never, std::vector<std::string>& log) {
  auto wait = never->GetTask();
  co_await wait;
  log.push_back("acted");
}

} // namespace

TEST_F(WorkScopeTest, AWaitWithoutATokenEndsAsCancelledAtTheNextStepOnceItsScopeEnds) {
  std::vector<std::string> log;
  WorkScope scope("level");
  // The coroutine is created inside the lambda because work belongs to the scope that is running
  // when it is made.
  Task<void> task = scope.Run([&] { return WaitThenAct(log, 1000); });
  Frames(2);
  scope.End();
  EXPECT_FALSE(task.IsDone()) << "ending marks only; the wait sees it at its next step";
  Frames(1);
  EXPECT_TRUE(task.IsCanceled());
  // Two seconds, well past the 1000 ms delay, so a wait that was still alive would have logged
  // "acted" by now.
  Frames(120);
  EXPECT_EQ(log, std::vector<std::string>{"start"});
}

TEST_F(WorkScopeTest, InstantStepsAfterAnEndedWaitNeverRun) {
  std::vector<std::string> log;
  WorkScope scope("level");
  Task<void> task = scope.Run([&] { return WaitThenInstantSteps(log); });
  Frames(1);
  // One frame of about 17 ms is gone from the 100 ms wait. The ten that follow would complete it,
  // and since "a" and "b" do not wait themselves, they would run at once if the ended wait simply
  // returned instead of throwing.
  scope.End();
  Frames(10);
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_TRUE(log.empty());
}

TEST_F(WorkScopeTest, CancelledWorkStillUnwindsThroughItsOwnCleanup) {
  std::vector<std::string> log;
  WorkScope scope("level");
  Task<void> task = scope.Run([&] { return CleansUpOnCancel(log); });
  // Ended before any frame, while the coroutine is already suspended inside its try block, so the
  // cancellation arrives at the catch.
  scope.End();
  Frames(2);
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_EQ(log, std::vector<std::string>{"cleaned up"});
}

TEST_F(WorkScopeTest, ACoroutineMadeInAnEndedScopeNeverStarts) {
  std::vector<std::string> log;
  WorkScope scope("level");
  scope.End();
  Task<void> task = scope.Run([&] { return WaitThenAct(log, 0); });
  // In a live scope "start" would be here already. The caller still gets a task, and that task
  // ends as cancelled.
  EXPECT_TRUE(log.empty());
  Frames(2);
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_TRUE(log.empty());
}

TEST_F(WorkScopeTest, WorkWaitingOnSomethingThatNeverComesIsDestroyedAFrameLater) {
  std::vector<std::string> log;
  auto never = std::make_shared<TaskCompletionSource<void>>();
  // Compared as a difference, since the count takes in whatever other coroutine frames are alive.
  const std::size_t before = detail::LiveFrameCount();
  WorkScope scope("level");
  Task<void> task = scope.Run([&] { return AwaitForever(never, log); });
  EXPECT_EQ(detail::LiveFrameCount(), before + 1);
  scope.End();
  // Nothing will resume this wait, so cancelling at its next step is not enough: the coroutine
  // frame itself has to be freed, and the count returns to its old value.
  Frames(2);
  EXPECT_EQ(detail::LiveFrameCount(), before);
  EXPECT_TRUE(task.IsCanceled());
  // Completing the source afterwards must not resume the destroyed coroutine.
  never->TrySetResult();
  EXPECT_TRUE(log.empty());
}

TEST_F(WorkScopeTest, AChildScopeEndsWithItsParentAndRootWorkGoesOn) {
  std::vector<std::string> inner;
  std::vector<std::string> outside;
  auto scene = std::make_unique<WorkScope>("scene", false, ScopeRef());
  // The parent is passed as a reference taken from the scene scope, and ending the scene marks
  // this scope as ended at once, before any frame.
  WorkScope level("level", true, scene->Ref());
  Task<void> levelTask = level.Run([&] { return WaitThenAct(inner, 50); });
  // Made outside any Run, so it belongs to the root and finishes its 50 ms within the ten frames.
  Task<void> rootTask = WaitThenAct(outside, 50);
  scene->End();
  EXPECT_TRUE(level.Ended());
  Frames(10);
  EXPECT_TRUE(levelTask.IsCanceled());
  EXPECT_TRUE(rootTask.IsCompletedSuccessfully());
  EXPECT_EQ(outside, (std::vector<std::string>{"start", "acted"}));
}

TEST_F(WorkScopeTest, RoutinesStartedInAScopeEndWithItAsWell) {
  std::vector<std::string> log;
  RoutineRunner runner;
  WorkScope scope("level");
  Task<void> routine = runner.Start(scope.Run([&] { return WaitThenAct(log, 500); }));
  scope.End();
  Frames(3);
  EXPECT_TRUE(routine.IsCanceled());
  // The runner must let go of a routine that was cancelled from outside, not just of those that
  // finish.
  EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(WorkScopeTest, ATweenOfAnEndedScopeStopsWithoutCallbacksAndLeavesItsTargetAlone) {
  Scene& scene = *engine_.Scenes().CreateScene("Test");
  GameObject* object = scene.CreateGameObject("pooled");
  bool completed = false;
  WorkScope scope("level");
  Tween tween = scope.Run(
      [&] { return DOMove(object->GetTransform(), Vec3(10, 0, 0), 1.0f).OnComplete([&] { completed = true; }); });
  // 3 of the tween's 60 frames, enough to show that it was really moving the object.
  Frames(3);
  const Vec3 reached = object->GetTransform()->Position();
  EXPECT_GT(reached.x, 0.0f);
  scope.End();
  // The object is handed to someone else, who puts it elsewhere.
  object->GetTransform()->SetPosition(Vec3(-5, 0, 0));
  Frames(120);
  // Compared exactly, as the value must be the one just set, with no write by the tween in
  // between.
  EXPECT_EQ(object->GetTransform()->Position().x, -5.0f);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(WorkScopeTest, ADelayedCallOfAnEndedScopeNeverFires) {
  bool fired = false;
  WorkScope scope("level");
  scope.Run([&] { return ValueTween::DelayedCall(0.1f, [&] { fired = true; }); });
  scope.End();
  // Half a second, five times the delay of the call.
  Frames(30);
  EXPECT_FALSE(fired);
}

TEST_F(WorkScopeTest, HandlersBelongToTheBindingScopeTheyWereSubscribedIn) {
  Event<int> pressed;
  std::vector<std::string> log;
  std::vector<Task<void>> started;
  auto level = std::make_unique<WorkScope>("level", true, ScopeRef());
  Subscription fromLevel = level->Run([&] {
    // Subscribing inside Run ties the handler to the level. The next subscription is made outside
    // and so does not depend on it.
    return pressed.Subscribe([&](int) {
      log.push_back("level handler");
      // Work a handler starts belongs to its scope.
      started.push_back(WaitThenAct(log, 1000));
    });
  });
  Subscription fromScene = pressed.Subscribe([&](int) { log.push_back("scene handler"); });
  pressed.Invoke(1);
  // "start" comes before the scene's handler because the coroutine runs to its first wait inside
  // the first handler, before Invoke goes on to the second.
  EXPECT_EQ(log, (std::vector<std::string>{"level handler", "start", "scene handler"}));

  level->End();
  pressed.Invoke(2);
  EXPECT_EQ(log.back(), "scene handler");
  EXPECT_EQ(pressed.Count(), 1u) << "the ended scope's handler is dropped";
  Frames(2);
  // Still one task, so the second Invoke did not enter the level's handler. That task is cancelled
  // although Invoke was called outside the scope: the handler ran in the scope it was subscribed
  // in.
  ASSERT_EQ(started.size(), 1u);
  EXPECT_TRUE(started.front().IsCanceled());
}

TEST_F(WorkScopeTest, AHandlerWithoutAScopeRunsInTheRootEvenWhenALevelCallsIt) {
  Event<> levelWon;
  std::vector<std::string> log;
  Task<void> sceneWork;
  Subscription scene = levelWon.Subscribe([&] { sceneWork = WaitThenAct(log, 50); });
  WorkScope level("level");
  // The event is raised from within the level, but the handler was subscribed in the root, so the
  // coroutine it starts is the root's and survives level.End().
  level.Run([&] { levelWon.Invoke(); });
  level.End();
  Frames(10);
  EXPECT_TRUE(sceneWork.IsCompletedSuccessfully()) << "the scene's reaction outlives the level that caused it";
}

TEST_F(WorkScopeTest, ScopesThatDoNotBindHandlersLeaveThemToTheRoot) {
  Event<> tapped;
  int calls = 0;
  // The false makes this scope leave handlers unbound, so the one subscribed inside its Run still
  // answers after the scope has ended.
  auto scene = std::make_unique<WorkScope>("scene", false, ScopeRef());
  Subscription sub = scene->Run([&] { return tapped.Subscribe([&] { ++calls; }); });
  scene->End();
  tapped.Invoke();
  EXPECT_EQ(calls, 1);
}
