/*
 * Checks single tweens from creation to their end: when they advance, which values they write, how
 * they loop, which callbacks run, and how they are found by id or target or awaited as tasks. A
 * test makes a tween through the current engine, steps frames by hand, then inspects a Probe that
 * records value, writes and callback names. Creation only registers the tween, so nothing is
 * written until a later step or an explicit Complete. Some tests build a second engine, which
 * becomes the current one for as long as it lives. Tweens made meanwhile belong to it.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "support/Frames.h"

using namespace engine;

namespace {

// 1/60 has no exact binary form, so blended values are compared with a tolerance.
constexpr float kFrame = 1.0f / 60.0f;

// A value a tween drives, with a record of what happened to it.
struct Probe {
  float value = 0;
  // Counts setter calls, which shows updates even when the written value happens to be unchanged.
  int writes = 0;
  std::vector<std::string> log;
};

class TweenTest : public ::testing::Test {
protected:
  Engine engine_;

  void Frames(int n) { testsupport::StepFrames(engine_, n, kFrame); }

  Tween Move(Probe& p, float end, float duration) {
    return To<float>([&p] { return p.value; },
                     [&p](float v) {
                       p.value = v;
                       ++p.writes;
                     },
                     end, duration);
  }

  // Every callback writes its name into the probe's log.
  Tween Logged(Probe& p, float end, float duration) {
    // "step" marks the end of each loop and "complete" the end of the last one. "kill" also
    // follows a normal completion, because a finished tween is killed automatically unless
    // SetAutoKill(false) is set.
    return Move(p, end, duration)
        .OnStart([&p] { p.log.push_back("start"); })
        .OnStepComplete([&p] { p.log.push_back("step"); })
        .OnComplete([&p] { p.log.push_back("complete"); })
        .OnKill([&p] { p.log.push_back("kill"); });
  }
};

// The handle is taken by value so that it lives in the coroutine's frame. The log is a reference
// and must outlive the coroutine, which may be suspended for many frames.
Task<void> AwaitTween(Tween tween, std::vector<std::string>& log) {
  auto task = tween.AsTask();
  try {
    co_await task;
    log.push_back("resumed");
  } catch (const OperationCanceledException&) {
    // A killed tween shows up here as an exception thrown from co_await, so the log tells the two
    // endings apart.
    log.push_back("cancelled");
  }
}

} // namespace

// --- frame timing ---

TEST_F(TweenTest, FirstAdvancesInTheNextFrameByThatFramesDelta) {
  Probe p;
  auto tween = Move(p, 1, 1).SetEase(Ease::Linear);
  EXPECT_EQ(p.writes, 0) << "nothing moves inside the call that made the tween";
  Frames(1);
  EXPECT_NEAR(p.value, 1.0f / 60, 1e-5f);
  // 30 frames in total, half of the 1 s duration.
  Frames(29);
  EXPECT_NEAR(p.value, 0.5f, 1e-4f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameWaitsForTheNextFramesTweenPhase) {
  // Made before the Tween phase of frame 3 (in Update) and after it (in LateUpdate).
  for (FramePhase phase : {FramePhase::Update, FramePhase::LateUpdate}) {
    // A new engine for each phase restarts the frame count, so the check for frame 3 works in both
    // rounds.
    Engine engine;
    Probe p;
    Tween tween;
    std::int64_t madeAt = 0;
    engine.AddSystem(phase, 0, [&] {
      if (Time::FrameCount() != 3) return;
      madeAt = Time::FrameCount();
      // With zero duration the very first update writes the end value, so a single write would
      // already betray an update in the frame of creation.
      tween = To<float>([&p] { return p.value; }, [&p](float v) { p.value = v, ++p.writes; }, 1, 0);
    });
    for (int i = 0; i < 3; ++i)
      engine.Step(kFrame);
    ASSERT_EQ(madeAt, 3);
    EXPECT_EQ(p.writes, 0) << "phase " << static_cast<int>(phase);
    // Frame 4 is the first whose Tween phase sees the tween. It completes there and is killed at
    // once.
    engine.Step(kFrame);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(TweenTest, ZeroDurationCompletesAtItsFirstUpdateNotBefore) {
  Probe p;
  // The returned handle is dropped. The manager keeps the tween running, so a handle is not needed
  // to keep it alive.
  Logged(p, 5, 0);
  EXPECT_TRUE(p.log.empty());
  EXPECT_EQ(p.value, 0.0f);
  Frames(1);
  EXPECT_EQ(p.value, 5.0f);
  EXPECT_EQ(p.log, (std::vector<std::string>{"start", "step", "complete", "kill"}));
}

TEST_F(TweenTest, CompletesInTheFrameItsTimeReachesTheDuration) {
  struct Case {
    float duration;
    int frames; // frames after creation in which the completion runs
  };
  // 0.02 s is no whole number of frames: one frame gives about 0.0167, still short, and the second
  // reaches 0.033. The others fall on a frame boundary, where rounding errors in the summed time
  // must not delay completion by a frame.
  const Case cases[] = {{1.0f, 60}, {0.5f, 30}, {0.1f, 6}, {kFrame, 1}, {0.02f, 2}};
  for (const auto& c : cases) {
    Probe p;
    bool done = false;
    Move(p, 1, c.duration).OnComplete([&] { done = true; });
    // Stops one frame short to catch a completion that comes too early. For the one-frame case
    // this steps no frames at all.
    Frames(c.frames - 1);
    EXPECT_FALSE(done) << c.duration;
    Frames(1);
    EXPECT_TRUE(done) << c.duration;
    EXPECT_EQ(p.value, 1.0f);
  }
}

TEST_F(TweenTest, ScaledTimeFollowsTheTimeScaleAndUnscaledIgnoresIt) {
  Probe scaled, unscaled;
  Time::SetTimeScale(0.5f);
  Move(scaled, 1, 1).SetEase(Ease::Linear);
  // SetUpdate(true) makes the tween run on unscaled time. After 30 frames it has seen 0.5 s, while
  // the scaled one has seen 0.25 s.
  Move(unscaled, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  Frames(30);
  EXPECT_NEAR(scaled.value, 0.25f, 1e-4f);
  EXPECT_NEAR(unscaled.value, 0.5f, 1e-4f);

  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(scaled.value, 0.25f, 1e-4f) << "time scale 0 holds scaled tweens";
  // The unscaled tween has now had 60 frames and is finished, although scaled time stood still for
  // the last 30.
  EXPECT_EQ(unscaled.value, 1.0f);
}

// --- values, eases, start values ---

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSettableForNewTweensOnly) {
  EXPECT_EQ(TweenManager::DefaultEase(), Ease::OutQuad);
  Probe byDefault, before, after;
  Move(byDefault, 1, 1);
  Move(before, 1, 1);
  // Changed after two tweens were made but before any has run, which shows that the ease is fixed
  // at creation and not at the first update.
  TweenManager::SetDefaultEase(Ease::InQuad);
  Move(after, 1, 1);
  Frames(30);
  // Half way, OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad gives 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(byDefault.value, 0.75f, 1e-4f);
  EXPECT_NEAR(before.value, 0.75f, 1e-4f);
  EXPECT_NEAR(after.value, 0.25f, 1e-4f);

  Engine fresh;
  EXPECT_EQ(TweenManager::DefaultEase(), Ease::OutQuad) << "each engine starts from the defaults";
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Probe p;
  p.value = 10;
  Logged(p, 20, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  // 29 frames is just under the 0.5 s delay. The 30th ends it, runs OnStart and reads the start
  // value.
  Frames(29);
  EXPECT_TRUE(p.log.empty());
  EXPECT_EQ(p.writes, 0) << "nothing is written during the delay";
  p.value = 14; // changed by someone else before the start
  Frames(1);
  EXPECT_EQ(p.log, std::vector<std::string>{"start"});
  Frames(30);
  EXPECT_NEAR(p.value, 17, 1e-3f) << "half way from 14, not from 10";
  Frames(30);
  EXPECT_EQ(p.value, 20);
  EXPECT_EQ(p.log.back(), "kill");
}

TEST_F(TweenTest, FromAndRelativeSetTheStartAndTheEnd) {
  Probe from, relative, both;
  from.value = relative.value = both.value = 10;
  // From replaces the start, so this one runs 4 to 20 and its first frame adds 16/60. SetRelative
  // adds the end to the start: 10 + 5 = 15, and with From(2) it is 2 + 5 = 7, even though From was
  // called first.
  Move(from, 20, 1).From(4.0f).SetEase(Ease::Linear);
  Move(relative, 5, 1).SetRelative().SetEase(Ease::Linear);
  Move(both, 5, 1).From(2.0f).SetRelative().SetEase(Ease::Linear);
  Frames(1);
  EXPECT_NEAR(from.value, 4 + 16.0f / 60, 1e-4f);
  Frames(59);
  EXPECT_EQ(from.value, 20);
  EXPECT_EQ(relative.value, 15);
  EXPECT_EQ(both.value, 7);
}

TEST_F(TweenTest, FromOfTheWrongTypeIsLoggedAndIgnored) {
  LogCapture capture;
  Probe p;
  p.value = 3;
  Move(p, 6, 1).From(Vec3{1, 2, 3}).SetEase(Ease::Linear);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "From"));
  Frames(30);
  // The rejected start leaves the tween as it was, running from the current 3 to 6, so half way is
  // 4.5.
  EXPECT_NEAR(p.value, 4.5f, 1e-4f);
}

TEST_F(TweenTest, EachValueTypeBlendsBetweenItsEnds) {
  Vec2 v2{0, 0};
  Vec3 v3{1, 1, 1};
  Color color{0, 0, 0, 0};
  int count = 100;
  // Keeps every int written, so the whole run can be checked and not only its middle and end.
  std::vector<int> counts;
  Quat rotation = Quat::Euler(0, 0, 350);
  To<Vec2>([&] { return v2; }, [&](Vec2 v) { v2 = v; }, {2, -4}, 1).SetEase(Ease::Linear);
  To<Vec3>([&] { return v3; }, [&](Vec3 v) { v3 = v; }, {3, 5, -1}, 1).SetEase(Ease::Linear);
  To<Color>([&] { return color; }, [&](Color c) { color = c; }, {1, 0.5f, 0, 1}, 1).SetEase(Ease::Linear);
  To<int>([&] { return count; },
          [&](int v) {
            count = v;
            counts.push_back(v);
          },
          200, 1)
      .SetEase(Ease::Linear);
  To<Quat>([&] { return rotation; }, [&](Quat q) { rotation = q; }, Quat::Euler(0, 0, 30), 1).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(v2.x, 1, 1e-4f);
  EXPECT_NEAR(v2.y, -2, 1e-4f);
  EXPECT_NEAR(v3.y, 3, 1e-4f);
  EXPECT_NEAR(v3.z, 0, 1e-4f);
  EXPECT_NEAR(color.g, 0.25f, 1e-4f);
  EXPECT_NEAR(color.a, 0.5f, 1e-4f);
  EXPECT_EQ(count, 150);
  // 350 -> 30 the short way (40 degrees through 0), not back across 180.
  EXPECT_NEAR(rotation.EulerAngles().z, 10, 1e-2f);
  Frames(30);
  EXPECT_EQ(count, 200);
  // Whole numbers written during a rising tween may repeat but must never step back.
  for (std::size_t i = 1; i < counts.size(); ++i)
    EXPECT_GE(counts[i], counts[i - 1]);
  // The end value is compared exactly: a finished tween has to land on its end, not merely near
  // it.
  EXPECT_EQ(color, (Color{1, 0.5f, 0, 1}));
}

// --- loops ---

TEST_F(TweenTest, LoopTypesRepeatReverseOrCarryOn) {
  struct Case {
    LoopType type;
    float atOneAndAHalf; // value 1.5 s into two loops of 0 -> 10 over 1 s
    float atEnd;
  };
  // At 1.5 s Restart is half way up again (5), Yoyo is half way back down (5), and Incremental
  // runs its second loop from 10 to 20 (15). The ends differ in the same way: 10, 0 and 20.
  const Case cases[] = {
      {LoopType::Restart, 5, 10},
      {LoopType::Yoyo, 5, 0},
      {LoopType::Incremental, 15, 20},
  };
  for (const auto& c : cases) {
    Engine engine;
    Probe p;
    int steps = 0;
    bool done = false;
    Move(p, 10, 1).SetEase(Ease::Linear).SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
      done = true;
    });
    for (int i = 0; i < 60; ++i)
      engine.Step(kFrame);
    // 60 frames end the first loop exactly, so one step is counted before the half loop that
    // follows.
    EXPECT_EQ(steps, 1);
    for (int i = 0; i < 30; ++i)
      engine.Step(kFrame);
    EXPECT_NEAR(p.value, c.atOneAndAHalf, 1e-3f) << static_cast<int>(c.type);
    EXPECT_FALSE(done);
    for (int i = 0; i < 30; ++i)
      engine.Step(kFrame);
    EXPECT_TRUE(done);
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(p.value, c.atEnd, 1e-5f) << static_cast<int>(c.type);
  }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
  Probe p;
  Move(p, 1, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  // 15 frames are 0.25 s, and 90 more bring the total to 1.75 s of the 2 s that both loops take.
  Frames(15);
  EXPECT_NEAR(p.value, 0.0625f, 1e-3f); // InQuad at 0.25
  // 0.25 s before the end of the backward loop is the same point of the same curve
  // (easing the reversed progress instead would give 1 - InQuad(0.75) = 0.4375).
  Frames(90);
  EXPECT_NEAR(p.value, 0.0625f, 1e-3f);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  Probe p;
  int steps = 0;
  bool done = false;
  auto tween = Move(p, 1, 0.5f).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] { done = true; });
  Frames(600);
  // 600 frames are 10 s, which is 20 loops of 0.5 s.
  EXPECT_EQ(steps, 20);
  EXPECT_FALSE(done);
  EXPECT_TRUE(tween.IsPlaying());
  // A negative total length stands for "no end".
  EXPECT_LT(tween.Duration(true), 0);
  tween.Complete();
  EXPECT_TRUE(tween.IsPlaying()) << "an endless tween has no end to jump to";
}

TEST_F(TweenTest, ALongFrameCompletesEveryLoopItPasses) {
  // The second option lets a single frame be long; the steps below depend on their full time
  // reaching the tween.
  Engine engine{EngineOptions{1.0f / 60.0f, 10.0f}};
  Probe p;
  int steps = 0;
  Move(p, 1, 0.1f).SetEase(Ease::Linear).SetLoops(5).OnStepComplete([&] { ++steps; });
  engine.Step(0.35f);
  // 0.35 s holds three full 0.1 s loops and leaves the fourth half way, so the value is 0.5.
  EXPECT_EQ(steps, 3);
  EXPECT_NEAR(p.value, 0.5f, 1e-4f);
  engine.Step(1);
  // The one second step is far longer than the loops that remain, yet the count stops at the five
  // requested.
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(p.value, 1);
}

TEST_F(TweenTest, ZeroLengthEndlessLoopsStepOncePerFrame) {
  Probe p;
  int steps = 0;
  Move(p, 1, 0).SetLoops(-1).OnStepComplete([&] { ++steps; });
  Frames(5);
  // Loops without length use up no time, so running as many as fit in a frame would never finish.
  // One step per frame is the rule.
  EXPECT_EQ(steps, 5);
}

// --- callbacks, kill and complete ---

TEST_F(TweenTest, CallbacksRunOnceInOrder) {
  Probe p;
  int updates = 0;
  Logged(p, 1, 0.5f).OnUpdate([&] { ++updates; });
  // Ten frames more than the 0.5 s need. The update count stays at 30 because a finished tween
  // gets no further callbacks.
  Frames(40);
  EXPECT_EQ(p.log, (std::vector<std::string>{"start", "step", "complete", "kill"}));
  EXPECT_EQ(updates, 30);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletion) {
  Probe p, other;
  auto tween = Logged(p, 1, 1).SetEase(Ease::Linear);
  Move(other, 1, 1).SetEase(Ease::Linear);
  Frames(30);
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
  // No "step" or "complete": a plain kill skips both and leaves the value where it was.
  EXPECT_EQ(p.log, (std::vector<std::string>{"start", "kill"}));
  Frames(60);
  EXPECT_NEAR(p.value, 0.5f, 1e-4f);
  EXPECT_EQ(other.value, 1.0f) << "killing one tween touches no other";
  tween.Kill();
  tween.Complete();
  EXPECT_EQ(p.log.size(), 2u) << "a stale handle does nothing";
}

TEST_F(TweenTest, KillWithCompletionAndCompleteJumpToTheEnd) {
  Probe killed, completed, early;
  early.value = 2;
  auto a = Logged(killed, 1, 1);
  auto b = Logged(completed, 1, 1);
  auto c = Logged(early, 8, 1);
  c.Complete(); // before its first update: the start is read, then the end is shown
  EXPECT_EQ(early.value, 8);
  EXPECT_EQ(early.log, (std::vector<std::string>{"start", "step", "complete", "kill"}));
  Frames(10);
  // Kill(true) runs the completion before the kill. With auto-kill on, Complete leads to the same
  // four callbacks, so both probes share one check.
  a.Kill(true);
  b.Complete();
  for (const Probe* p : {&killed, &completed}) {
    EXPECT_EQ(p->value, 1);
    EXPECT_EQ(p->log, (std::vector<std::string>{"start", "step", "complete", "kill"}));
  }
}

TEST_F(TweenTest, CallbacksMayKillCompleteOrMakeTweensSafely) {
  Probe self, victim, child, completing;
  Tween victimTween = Logged(victim, 1, 1).SetEase(Ease::Linear);
  Tween childTween;
  int selfUpdates = 0;
  // Declared first and assigned below, so the lambda can capture the variable and find the
  // finished handle in it by the time it runs.
  Tween selfTween;
  selfTween = Move(self, 1, 1).OnUpdate([&] {
    ++selfUpdates;
    // In its second frame the callback kills its own tween, kills another one and makes a new one,
    // all while the manager is in the middle of its update.
    if (selfUpdates == 2) {
      selfTween.Kill();
      victimTween.Kill();
      childTween = Move(child, 1, 0);
    }
  });
  // The callback completes its own tween by id. The request is held until the callback returns, so
  // "complete" is logged once and updates do not recurse.
  Move(completing, 1, 1).OnUpdate([&] { TweenManager::Complete(42); }).SetId(42).OnComplete([&] {
    completing.log.push_back("complete");
  });
  Frames(2);
  EXPECT_EQ(selfUpdates, 2);
  EXPECT_FALSE(selfTween.IsActive());
  const float victimAt = victim.value;
  EXPECT_EQ(victim.log, (std::vector<std::string>{"start", "kill"}));
  EXPECT_EQ(child.writes, 0) << "a tween made in a callback waits for the next frame";
  EXPECT_EQ(completing.value, 1) << "a completion asked for in its own callback runs after it";
  EXPECT_EQ(completing.log, std::vector<std::string>{"complete"});
  // The third frame is the child's first, so it completes now, while the two killed tweens must
  // stay still.
  Frames(1);
  EXPECT_EQ(selfUpdates, 2);
  EXPECT_EQ(victim.value, victimAt);
  EXPECT_EQ(child.value, 1);
}

TEST_F(TweenTest, KillAllInsideACallbackStopsTheRestOfTheFrame) {
  Probe first, second;
  // The first tween is updated before the second, so KillAll runs while the second still waits for
  // its turn in the same frame.
  Move(first, 1, 1).OnUpdate([] { TweenManager::KillAll(); });
  Move(second, 1, 1);
  Frames(1);
  EXPECT_EQ(first.writes, 1);
  EXPECT_EQ(second.writes, 0);
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndKillsOnlyItsTween) {
  LogCapture capture;
  Probe bad, good;
  auto tween = Move(bad, 1, 1).OnUpdate([] { throw std::runtime_error("broken step"); });
  // Taken before the failure: once a tween is gone, AsTask on its handle only gives a cancelled
  // task and the exception could not be seen.
  auto task = tween.AsTask();
  Move(good, 1, 1);
  Frames(2);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "broken step"));
  EXPECT_FALSE(tween.IsActive());
  // The value is written before OnUpdate runs, so the failing frame still counts one write. The
  // second frame adds none.
  EXPECT_EQ(bad.writes, 1);
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_EQ(good.writes, 2);
  EXPECT_THROW(std::rethrow_exception(task.Exception()), std::runtime_error);
}

TEST_F(TweenTest, WithoutAutoKillAFinishedTweenStaysUntilKilledAndCanRestart) {
  Probe p;
  auto tween = Logged(p, 1, 0.5f).SetAutoKill(false).SetEase(Ease::Linear);
  Frames(40);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  // No "kill" in the log, because the finished tween is kept. That is what allows the Restart
  // below.
  EXPECT_EQ(p.log, (std::vector<std::string>{"start", "step", "complete"}));

  tween.Restart();
  // Restart writes the start value at once, without waiting for a frame.
  EXPECT_EQ(p.value, 0) << "restart shows the start value again";
  Frames(15);
  EXPECT_NEAR(p.value, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(p.log.back(), "complete");
  tween.Kill();
  EXPECT_EQ(p.log.back(), "kill");
}

TEST_F(TweenTest, PausedTweensHoldAndResumeWhereTheyWere) {
  Probe p;
  auto tween = Move(p, 1, 1).SetEase(Ease::Linear);
  Frames(15);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  // The 30 frames spent paused do not count: 15 before and 15 after give half of the 1 s.
  Frames(30);
  EXPECT_NEAR(p.value, 0.25f, 1e-4f);
  tween.Play();
  Frames(15);
  EXPECT_NEAR(p.value, 0.5f, 1e-4f);
}

// --- ids and targets ---

TEST_F(TweenTest, OperationsByIdAndTargetReachOnlyTheirTweens) {
  // Only the addresses of these ints serve as keys; their values do not matter.
  int keyA = 0, keyB = 0;
  struct Case {
    std::string name;
    std::function<int()> op;
    std::vector<bool> stillActive; // int 7, int 8, "fade", target A, target B
  };
  const std::vector<Case> cases = {
      {"kill int", [] { return TweenManager::Kill(7); }, {false, true, true, true, true}},
      {"kill text", [] { return TweenManager::Kill("fade"); }, {true, true, false, true, true}},
      {"kill target", [&] { return TweenManager::Kill(TweenTarget::Key(&keyA)); }, {true, true, true, false, true}},
      {"kill all", [] { return TweenManager::KillAll(); }, {false, false, false, false, false}},
      {"complete int", [] { return TweenManager::Complete(8); }, {true, false, true, true, true}},
      {"unknown id",
       [] { return TweenManager::Kill(99) + TweenManager::Kill("nope"); },
       {true, true, true, true, true}},
  };
  // Parallel to `cases` by index, so a new case needs an entry at the same place here. The last
  // operation adds up two calls that both find nothing.
  const int expectedCounts[] = {1, 1, 1, 5, 1, 0};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Each operation kills or completes tweens, so every case needs a new engine with all five of
    // them alive.
    Engine engine;
    Probe p[5];
    std::vector<Tween> tweens;
    auto make = [&](Probe& probe) {
      // The lambdas refer to elements of p, a fixed array whose elements do not move while the
      // tweens run.
      return To<float>([&probe] { return probe.value; }, [&probe](float v) { probe.value = v; }, 1, 1);
    };
    tweens.push_back(make(p[0]).SetId(7));
    tweens.push_back(make(p[1]).SetId(8));
    tweens.push_back(make(p[2]).SetId("fade"));
    tweens.push_back(make(p[3]).SetTarget(TweenTarget::Key(&keyA)));
    tweens.push_back(make(p[4]).SetTarget(TweenTarget::Key(&keyB)));
    engine.Step(kFrame);
    EXPECT_EQ(cases[i].op(), expectedCounts[i]) << cases[i].name;
    for (std::size_t k = 0; k < tweens.size(); ++k) {
      EXPECT_EQ(tweens[k].IsActive(), cases[i].stillActive[k]) << cases[i].name << " tween " << k;
    }
  }
}

TEST_F(TweenTest, IsTweeningAndPauseById) {
  Probe p;
  // The number and the text are held side by side. The second SetId does not replace the first,
  // and either one finds the tween.
  auto tween = Move(p, 1, 0.5f).SetId(3).SetId("pulse");
  EXPECT_TRUE(TweenManager::IsTweening(3)) << "a tween waiting for its first update counts";
  EXPECT_TRUE(TweenManager::IsTweening("pulse"));
  EXPECT_FALSE(TweenManager::IsTweening(4));
  EXPECT_EQ(TweenManager::Pause(3), 1);
  // Twice the tween's duration, and still no write: pausing works even before the first update.
  Frames(60);
  EXPECT_EQ(p.writes, 0);
  EXPECT_TRUE(TweenManager::IsTweening(3)) << "paused still counts";
  EXPECT_EQ(TweenManager::Play("pulse"), 1);
  Frames(30);
  EXPECT_FALSE(TweenManager::IsTweening(3));
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, IdsCanBeGivenWhileTheTweenRuns) {
  Probe p;
  auto tween = Move(p, 1, 1);
  Frames(10);
  // The tween is already running, so lookup by id has to notice ids that are given late.
  tween.SetId(11);
  EXPECT_EQ(TweenManager::Kill(11), 1);
  EXPECT_FALSE(tween.IsActive());
}

// --- tasks and lifetime ---

TEST_F(TweenTest, TaskCompletesAfterOnCompleteAndIsCancelledByKill) {
  Probe a, b, c;
  std::vector<std::string> logA, logB, logC;
  auto completing = Move(a, 1, 0.5f).OnComplete([&] { logA.push_back("complete"); });
  auto killed = Move(b, 1, 0.5f);
  // Declared before its tween so that the completion callback can reach the handle. The kill then
  // arrives from inside that tween's own completion.
  Tween killsItselfAtTheEnd;
  killsItselfAtTheEnd = Move(c, 1, 0.5f).OnComplete([&] { killsItselfAtTheEnd.Kill(); });
  auto waitA = AwaitTween(completing, logA);
  auto waitB = AwaitTween(killed, logB);
  auto waitC = AwaitTween(killsItselfAtTheEnd, logC);
  Frames(10);
  killed.Kill();
  // Checked without another frame: the waiting coroutine resumes inside Kill itself.
  EXPECT_EQ(logB, std::vector<std::string>{"cancelled"});
  Frames(20);
  // The waiting coroutine resumes only after OnComplete has run.
  EXPECT_EQ(logA, (std::vector<std::string>{"complete", "resumed"}));
  EXPECT_EQ(logC, std::vector<std::string>{"resumed"}) << "a tween that completed stays completed when killed then";
  EXPECT_TRUE(waitA.IsCompletedSuccessfully());
  EXPECT_TRUE(completing.AsTask().IsCanceled()) << "a handle whose tween is gone gives a cancelled task";
}

TEST_F(TweenTest, TweensGoWithTheirEngine) {
  // Becomes the current engine, so the tween below belongs to it and not to the fixture's engine.
  auto engine = std::make_unique<Engine>();
  Probe p;
  auto tween = Move(p, 1, 10);
  auto task = tween.AsTask();
  engine->Step(kFrame);
  engine.reset(); // the test's own engine is current again
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
  // Destroying the engine neither completes nor cancels the task, so code awaiting it would not be
  // resumed by this.
  EXPECT_FALSE(task.IsDone());
}

// Uses TEST and not the fixture, whose engine would make the first call succeed. Without an
// engine, making a tween throws, while the manager's calls simply report that there is nothing.
TEST(TweenWithoutEngine, MakingATweenNeedsARunningEngine) {
  float v = 0;
  EXPECT_THROW(To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 1), std::logic_error);
  EXPECT_EQ(TweenManager::KillAll(), 0);
  EXPECT_FALSE(TweenManager::IsTweening(1));
}
