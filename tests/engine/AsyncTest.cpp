/*
 * Drives the engine's coroutine tasks, waits and routine runner frame by frame at a fixed 1/60 s.
 * A test starts a task, which runs at once up to its first wait, then steps the engine and checks
 * when the task ends, how it ends (success, failure or cancellation) and what was logged in which
 * order. The helper coroutines write to logs and counters owned by the test, so these must outlive
 * the tasks. The time scale is shared through Time, so a test that changes it puts it back to 1.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Awaitables.h"
#include "engine/async/RoutineRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/Frames.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AsyncTest : public ::testing::Test {
protected:
  Engine engine_;
  void Frames(int n) { testsupport::StepFrames(engine_, n, kFrame); }
  // Steps until the task ends (or the limit); gives the frame count at which it ended.
  template <class T> std::int64_t FrameWhenDone(const Task<T>& task, int limit = 1000) {
    // A task that is already done costs no frame. The result is the absolute frame count, so
    // callers who want a duration subtract the count at the start; -1 means the limit ran out.
    for (int i = 0; i < limit && !task.IsDone(); ++i)
      engine_.Step(kFrame);
    return task.IsDone() ? Time::FrameCount() : -1;
  }
};

// `name` is taken by value so the coroutine keeps its own copy across the wait, while `log` is a
// reference the caller must keep alive. A cancelled wait leaves at the co_await, so the "end"
// entry is written after a successful delay only.
Task<void> Record(std::vector<std::string>& log, std::string name, double ms, CancellationToken token = {}) {
  log.push_back(name + " start");
  auto wait = Delay(ms, token);
  co_await wait;
  log.push_back(name + " end");
}

Task<int> Value(int v) { co_return v; }

Task<void> Fail(std::string message) {
  throw std::runtime_error(message);
  // Never reached, but a co_return in the body is what makes this a coroutine. Without it the
  // exception would leave the call itself instead of ending up in the task.
  co_return;
}

// Unlike Fail, this one fails after it has been suspended, so the error appears during a frame
// step, when the caller may already have dropped the task.
Task<void> AwaitThenFail(double ms) {
  auto wait = Delay(ms);
  co_await wait;
  throw std::runtime_error("late failure");
}

} // namespace

TEST_F(AsyncTest, TasksStartEagerlyAndRunUntilTheirFirstWait) {
  std::vector<std::string> log;
  auto task = Record(log, "a", 10);
  EXPECT_EQ(log, std::vector<std::string>{"a start"});
  EXPECT_FALSE(task.IsDone());

  auto instant = Value(7);
  ASSERT_TRUE(instant.IsCompletedSuccessfully());
  EXPECT_EQ(instant.Result(), 7);
}

TEST_F(AsyncTest, DelayCountsScaledTimeFromTheNextFrame) {
  struct Case {
    double ms;
    float timeScale;
    std::int64_t framesAfterStart;
  };
  // At 60 frames a second: 0 ms ends one frame later; 100 ms needs six frames of 16.67 ms;
  // half time scale doubles the frames.
  const Case cases[] = {{0, 1, 1}, {16, 1, 1}, {17, 1, 2}, {100, 1, 6}, {1000, 1, 60}, {500, 0.5f, 60}, {100, 2, 3}};
  // 17 ms is just longer than one frame of 16.67 ms and so takes two; at scale 2 a frame counts
  // 33.33 ms and 100 ms takes three. The cases of 100, 500 and 1000 ms end exactly on a frame
  // boundary, so a change in how elapsed time is summed or rounded can show up here as one frame
  // more.
  for (const auto& c : cases) {
    Time::SetTimeScale(c.timeScale);
    Frames(1); // the new scale applies from this frame
    std::vector<std::string> log;
    const auto startFrame = Time::FrameCount();
    auto task = Record(log, "d", c.ms);
    EXPECT_EQ(FrameWhenDone(task) - startFrame, c.framesAfterStart) << c.ms << " ms at scale " << c.timeScale;
    EXPECT_TRUE(task.IsCompletedSuccessfully());
  }
  Time::SetTimeScale(1);
}

TEST_F(AsyncTest, UnscaledDelayIgnoresTheTimeScale) {
  // At scale 0 scaled time stands still, so the first delay cannot end however many frames run.
  // The unscaled one needs about three frames for its 50 ms, and ten leave room.
  Time::SetTimeScale(0);
  Frames(1);
  auto paused = Delay(50);
  auto real = Delay(50, {}, TimeKind::Unscaled);
  Frames(10);
  EXPECT_TRUE(real.IsCompletedSuccessfully());
  EXPECT_FALSE(paused.IsDone());
  Time::SetTimeScale(1);
}

TEST_F(AsyncTest, DelayStartedDuringAFrameStillCountsFromTheNextOne) {
  Task<void> delay;
  std::int64_t startedAt = 0;
  // Waits for the next frame resume after the Update systems of the same frame, so a delay made in
  // an Update system could be stepped in the very frame that made it. Started in frame 3, Delay(0)
  // has to end in frame 4.
  engine_.AddSystem(FramePhase::Update, 0, [&] {
    if (Time::FrameCount() == 3) {
      startedAt = Time::FrameCount();
      delay = Delay(0);
    }
  });
  Frames(3);
  ASSERT_EQ(startedAt, 3);
  EXPECT_FALSE(delay.IsDone());
  EXPECT_EQ(FrameWhenDone(delay), 4);
}

TEST_F(AsyncTest, NegativeDelayFailsWithOutOfRange) {
  // The bad argument does not throw from the call: the task comes back already faulted and holds
  // the exception.
  auto task = Delay(-1);
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(std::rethrow_exception(task.Exception()), std::out_of_range);
}

TEST_F(AsyncTest, CancelIsSeenAtTheNextFrameStepNotInsideCancel) {
  CancellationTokenSource source;
  std::vector<std::string> log;
  auto task = Record(log, "w", 10000, source.Token());
  Frames(2);
  source.Cancel();
  EXPECT_FALSE(task.IsDone()) << "cancel must only mark the source";
  const auto cancelledAt = Time::FrameCount();
  // The 10000 ms delay has hardly begun, so ending one frame later can come from the token alone.
  // Record's "end" entry stays unwritten.
  EXPECT_EQ(FrameWhenDone(task), cancelledAt + 1);
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_EQ(log, std::vector<std::string>{"w start"});
}

TEST_F(AsyncTest, WaitsOnAnAlreadyCancelledTokenEndAtOnce) {
  CancellationTokenSource source;
  source.Cancel();
  // The WaitUntil predicate is already true, so that case also shows that a cancelled token wins
  // over a condition that holds.
  std::vector<std::function<Task<void>()>> waits = {
      [&] { return Delay(1000, source.Token()); },
      [&] { return WaitUntil([] { return true; }, source.Token()); },
      [&] { return NextFrame(source.Token()); },
  };
  for (auto& start : waits) {
    auto task = start();
    EXPECT_TRUE(task.IsCanceled());
  }
}

TEST_F(AsyncTest, LinkedSourceCancelsWithEitherParent) {
  CancellationTokenSource a, b;
  auto linked = CancellationTokenSource::CreateLinked({a.Token(), b.Token()});
  EXPECT_FALSE(linked.IsCancellationRequested());
  b.Cancel();
  EXPECT_TRUE(linked.IsCancellationRequested());
  // Cancellation passes from a parent to the linked source, not from one parent to the other.
  EXPECT_FALSE(a.IsCancellationRequested());
}

TEST_F(AsyncTest, WaitUntilIsPolledOncePerFrameAndNeverAtStart) {
  int polls = 0;
  bool ready = false;
  auto task = WaitUntil([&] {
    ++polls;
    return ready;
  });
  EXPECT_EQ(polls, 0);
  Frames(3);
  EXPECT_EQ(polls, 3);
  ready = true;
  Frames(1);
  EXPECT_EQ(polls, 4);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  Frames(2);
  // Once the wait has ended, its predicate is not called again. That matters for predicates that
  // capture things which live no longer than the wait.
  EXPECT_EQ(polls, 4);
}

TEST_F(AsyncTest, WaitUntilWithAThrowingPredicateFails) {
  // The exception is thrown inside the engine's step. It must be kept in the task and not escape
  // from Step, where it would break off the frame.
  auto task = WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
  Frames(1);
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(std::rethrow_exception(task.Exception()), std::runtime_error);
}

// The flag is read at each frame step from the next one; one that is gone never reads as
// set, and the wait then ends only through its token.
TEST_F(AsyncTest, WaitForFlagEndsAtTheStepThatSeesItSet) {
  struct Case {
    const char* name;
    int setAfterFrames; // -1: never set
    bool dropFlag;
    int endsAtFrame; // counted from the start; -1: still waiting after 5 frames
  };
  const Case cases[] = {
      {"set after two frames", 2, false, 3},
      {"set before the start", 0, false, 1},
      {"gone before it is set", -1, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CancellationTokenSource source;
    auto flag = std::make_shared<bool>(c.setAfterFrames == 0);
    const std::int64_t start = Time::FrameCount();
    auto task = WaitForFlag(flag, source.Token());
    EXPECT_FALSE(task.IsDone()) << "never ends at the start";
    if (c.dropFlag) flag.reset();
    int endedAt = -1;
    for (int frame = 1; frame <= 5 && endedAt < 0; ++frame) {
      // The flag is set just before the frame that can see it: with setAfterFrames 2 this happens
      // ahead of frame 3, which is where the wait ends. The value -1 never matches, as frame - 1
      // starts at 0.
      if (flag && frame - 1 == c.setAfterFrames) *flag = true;
      Frames(1);
      if (task.IsDone()) endedAt = static_cast<int>(Time::FrameCount() - start);
    }
    EXPECT_EQ(endedAt, c.endsAtFrame);
    if (c.endsAtFrame >= 0) {
      EXPECT_TRUE(task.IsCompletedSuccessfully());
      continue;
    }
    // A wait whose flag is gone has no other way to end, so the token has to release it.
    source.Cancel();
    Frames(1);
    EXPECT_TRUE(task.IsCanceled());
  }
}

TEST_F(AsyncTest, FramePhasesResumeInTheirOrder) {
  std::vector<std::string> order;
  engine_.AddSystem(FramePhase::Update, 0, [&] { order.push_back("update"); });
  engine_.AddSystem(FramePhase::Tween, 0, [&] { order.push_back("tween"); });
  engine_.AddSystem(FramePhase::LateUpdate, 0, [&] { order.push_back("late"); });
  engine_.AddSystem(FramePhase::Render, 0, [&] { order.push_back("render"); });
  auto next = NextFrame();
  // The OnDone callbacks log as their waits end, which places the two resume points among the
  // systems: NextFrame between Update and Tween, EndOfFrame between LateUpdate and Render.
  next.OnDone([&] { order.push_back("next frame"); });
  auto end = EndOfFrame();
  end.OnDone([&] { order.push_back("end of frame"); });
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"update", "next frame", "tween", "late", "end of frame", "render"}));
}

TEST_F(AsyncTest, AwaitingPropagatesFailureAndCancellation) {
  auto failing = [](Task<void> child) -> Task<void> { co_await child; };
  auto failed = Fail("boom");
  auto parent = failing(failed);
  // The child had failed before it was awaited, so the parent fails during its own start, without
  // a frame step.
  ASSERT_TRUE(parent.IsFaulted());
  try {
    std::rethrow_exception(parent.Exception());
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "boom");
  }

  CancellationTokenSource source;
  auto waiting = Delay(1000, source.Token());
  auto cancelledParent = failing(waiting);
  source.Cancel();
  Frames(1);
  EXPECT_TRUE(cancelledParent.IsCanceled()) << "a cancelled child cancels, it does not fail";
}

TEST_F(AsyncTest, WhenAllWaitsForEveryTaskAndReportsTheWorstOutcome) {
  // The delays end after one and three frames (40 ms is more than 2 x 16.67), so the group is
  // still open after the first frame and done after the third.
  std::vector<Task<void>> fast{Delay(10), Delay(40)};
  auto all = WhenAll(fast);
  Frames(1);
  EXPECT_FALSE(all.IsDone());
  Frames(2);
  EXPECT_TRUE(all.IsCompletedSuccessfully());

  CancellationTokenSource source;
  // The cancelled delay ends in the first frame, while the failing task still has most of its 50
  // ms to go. The group must neither end early nor settle for the first outcome it sees.
  std::vector<Task<void>> mixed{AwaitThenFail(50), Delay(10, source.Token())};
  auto worst = WhenAll(mixed);
  source.Cancel();
  Frames(1);
  EXPECT_FALSE(worst.IsDone()) << "waits for the failing task too";
  Frames(3);
  ASSERT_TRUE(worst.IsFaulted()) << "failure wins over cancellation";

  std::vector<Task<void>> twoFailures{Fail("a"), Fail("b")};
  auto both = WhenAll(twoFailures);
  ASSERT_TRUE(both.IsFaulted());
  // With two failures neither may be lost, so they come back wrapped together, not as the first
  // runtime_error alone.
  EXPECT_THROW(std::rethrow_exception(both.Exception()), AggregateException);

  // With nothing to wait for, WhenAll is complete at once. WhenAny has no index to give for an
  // empty list and fails instead.
  auto none = WhenAll(std::vector<Task<void>>{});
  EXPECT_TRUE(none.IsCompletedSuccessfully());
}

TEST_F(AsyncTest, WhenAnyGivesTheFirstToEndAndLeavesTheOthersRunning) {
  std::vector<Task<void>> tasks{Delay(100), Delay(20)};
  auto any = WhenAny(tasks);
  FrameWhenDone(any);
  ASSERT_TRUE(any.IsCompletedSuccessfully());
  // The result is an index into the list: the 20 ms delay at index 1 ends after two frames, the
  // 100 ms one needs six.
  EXPECT_EQ(any.Result(), 1);
  EXPECT_FALSE(tasks[0].IsDone());

  auto empty = WhenAny(std::vector<Task<void>>{});
  // Reading the exception afterwards counts as observing the failure, so dropping the task logs no
  // error.
  EXPECT_TRUE(empty.IsFaulted());
  (void)empty.Exception();
}

TEST_F(AsyncTest, UnobservedFailuresAreLoggedObservedOnesAreNot) {
  LogCapture capture;
  { auto dropped = AwaitThenFail(0); }
  // The handle was dropped while the coroutine was still waiting. The coroutine runs on without it
  // and fails in this frame, when nobody can ask for its exception any more.
  Frames(1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Unobserved task failure: late failure"));

  capture.Clear();
  {
    auto kept = Fail("seen");
    (void)kept.Exception();
  }
  EXPECT_FALSE(capture.Contains("seen"));

  capture.Clear();
  { auto cancelled = Task<void>::FromCanceled(); }
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << "cancellation is not an error";
}

TEST_F(AsyncTest, TaskCompletionSourceEndsOnce) {
  TaskCompletionSource<int> source;
  auto waiter = [](Task<int> t, int* out) -> Task<void> { *out = co_await t; };
  int out = 0;
  auto task = waiter(source.GetTask(), &out);
  EXPECT_FALSE(task.IsDone());
  EXPECT_TRUE(source.TrySetResult(5));
  EXPECT_FALSE(source.TrySetResult(6));
  // TrySetResult resumes the waiter before it returns, so `out` is set without a frame step. Code
  // that completes a source must expect the waiting code to run inside that call.
  EXPECT_TRUE(task.IsCompletedSuccessfully()) << "continuations run synchronously";
  EXPECT_EQ(out, 5);
}

namespace {
// Work touches `this` after its wait, when the caller may have let go of its last shared_ptr.
// Instances have to be made with make_shared, or there is no ownership for the running coroutine
// to share.
struct Owner : std::enable_shared_from_this<Owner> {
  int* ticks;
  explicit Owner(int* t) : ticks(t) {}
  Task<void> Work() {
    auto wait = Delay(20);
    co_await wait;
    ++*ticks; // `this` must still be alive here
  }
};

// Logs its first entry when started, then one per frame without end, so it stops through the
// runner or engine shutdown. With a stopper it calls StopAll on its second pass, from inside a
// running routine.
Task<void> Loop(std::vector<std::string>& log, std::string name, RoutineRunner* stopper = nullptr) {
  for (int i = 0;; ++i) {
    log.push_back(name + std::to_string(i));
    if (stopper && i == 1) {
      stopper->StopAll();
      log.push_back(name + " after stop");
    }
    auto wait = NextFrame();
    co_await wait;
  }
}
} // namespace

TEST_F(AsyncTest, MemberCoroutineKeepsItsSharedOwnerAlive) {
  int ticks = 0;
  std::weak_ptr<Owner> weak;
  Task<void> task;
  {
    auto owner = std::make_shared<Owner>(&ticks);
    weak = owner;
    task = owner->Work();
  }
  EXPECT_FALSE(weak.expired());
  FrameWhenDone(task);
  EXPECT_EQ(ticks, 1);
  // The ended coroutine gives up its share in the owner even though `task` is still held.
  EXPECT_TRUE(weak.expired());
}

TEST_F(AsyncTest, StopAllEndsEarlierRoutinesAndSparesLaterOnes) {
  RoutineRunner runner;
  std::vector<std::string> log;
  auto a = runner.Start(Loop(log, "a"));
  Frames(1);
  runner.StopAll();
  auto b = runner.Start(Loop(log, "b"));
  // Removes a0, a1 and b0, the last of which was logged as soon as b started. Two frames then add
  // b1 and b2, and an entry from a would show that its stop had failed.
  log.clear();
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"b1", "b2"}));
  EXPECT_TRUE(a.IsCanceled()) << "a stopped routine ends as cancelled once reaped";
  EXPECT_FALSE(b.IsDone());
  EXPECT_EQ(runner.RunningCount(), 1u);
}

TEST_F(AsyncTest, RoutineThatStopsAllRunsOnUntilItsNextWait) {
  RoutineRunner runner;
  std::vector<std::string> log;
  auto self = runner.Start(Loop(log, "s", &runner));
  Frames(3);
  // StopAll does not cut the caller off in the middle of its pass: "s after stop" is still logged.
  // The wait that follows ends the routine, so there is no s2.
  EXPECT_EQ(log, (std::vector<std::string>{"s0", "s1", "s after stop"}));
  EXPECT_TRUE(self.IsCanceled());
}

TEST(AsyncShutdownTest, EngineShutdownEndsEveryWaitingFrame) {
  {
    Engine engine;
    auto forever = WaitUntil([] { return false; });
    // The completion source is a temporary that dies with this statement, so nobody is left to
    // complete the task. The lambda captures nothing, so the coroutine may outlive it.
    auto never = [](Task<void> t) -> Task<void> { co_await t; }(TaskCompletionSource<void>().GetTask());
    engine.Step(kFrame);
    EXPECT_GE(detail::LiveFrameCount(), 2u);
  }
  // Both handles are destroyed before the engine, but dropping a handle does not end its
  // coroutine. The engine's own destruction has to free the suspended frames.
  EXPECT_EQ(detail::LiveFrameCount(), 0u);
}
