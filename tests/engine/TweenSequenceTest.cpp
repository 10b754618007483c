/*
 * Checks how a sequence places tweens, callbacks, intervals and other sequences on one timeline
 * and plays them as a unit. The fixture owns the engine, a float that tweens drive and a log of
 * events. Tests build a sequence from Move and Note, advance the engine by fixed frames, then
 * compare the float and the order of log entries. Nothing advances until the engine is stepped, so
 * a chain can be set up completely before its first update. Tests that need separate values or
 * start times make their own tweens.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "support/Frames.h"

using namespace engine;

namespace {

// A power of two, so frame times add up exactly.
constexpr float kStep = 1.0f / 64.0f;

// GoogleTest builds a new fixture for each test, so engine, value and log start fresh and no tween
// carries over.
class TweenSequenceTest : public ::testing::Test {
protected:
  // Long frames are allowed so a test can jump across several tweens in one update.
  Engine engine_{EngineOptions{1.0f / 60.0f, 10.0f}};
  float value_ = 0;
  std::vector<std::string> log_;

  void Frames(int n) { testsupport::StepFrames(engine_, n, kStep); }
  // Rounds to whole frames: 0.25 s is exactly 16 steps of 1/64 s. A time that is not a multiple of
  // 1/64 would be shifted to the nearest frame.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kStep))); }

  // A linear tween of value_; its start and completion are logged under `name`.
  Tween Move(const std::string& name, float end, float duration) {
    // The getter reads value_ when the tween asks for its start, not when Move is called. That
    // lets tweens in one sequence chain, each going on from the value the one before left. The
    // callbacks copy `name` because they run long after Move has returned.
    return To<float>([this] { return value_; }, [this](float v) { value_ = v; }, end, duration)
        .SetEase(Ease::Linear)
        .OnStart([this, name] { log_.push_back(name + " start"); })
        .OnComplete([this, name] { log_.push_back(name + " done"); });
  }
  std::function<void()> Note(const std::string& text) {
    return [this, text] { log_.push_back(text); };
  }
};

} // namespace

TEST_F(TweenSequenceTest, AppendedTweensStartFromWhereTheOneBeforeEnded) {
  // a takes value_ from 0 to 10 in 1 s and b from 10 to 4 in 0.5 s, hence a length of 1.5 s.
  auto seq = Sequence::Create().Append(Move("a", 10, 1)).Append(Move("b", 4, 0.5f)).OnComplete(Note("seq done"));
  EXPECT_EQ(seq.Duration(), 1.5f);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(value_, 5);
  // One long frame across the seam: a finishes first, so b reads 10 as its start.
  engine_.Step(0.75f);
  // The timeline is at 1.25 s, half way through b: 10 + (4 - 10) * 0.5 = 7. Had b read its start
  // before a finished, the result would differ.
  EXPECT_FLOAT_EQ(value_, 7);
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(value_, 4);
  EXPECT_EQ(log_, (std::vector<std::string>{"a start", "a done", "b start", "b done", "seq done"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, JoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
  std::vector<std::pair<std::string, float>> starts;
  // The tween's value is irrelevant here; only the engine time at which OnStart runs is recorded.
  auto mark = [&](const std::string& name, float duration) {
    return To<float>([] { return 0.0f; }, [](float) {}, 1, duration).OnStart([&starts, name] {
      starts.push_back({name, static_cast<float>(Time::TimeSinceStart())});
    });
  };
  // The interval puts a at 0.5, b joins at a's start, and c is inserted at 0.25. Prepending 0.25
  // then shifts everything already placed: c to 0.5, a and b to 0.75, and the end from 1.5 to
  // 1.75.
  auto seq = Sequence::Create()
                 .AppendInterval(0.5f)
                 .Append(mark("a", 1))
                 .Join(mark("b", 0.5f))
                 .Insert(0.25f, mark("c", 0.5f))
                 .PrependInterval(0.25f)
                 .OnComplete([&] {
                   starts.push_back({"end", static_cast<float>(Time::TimeSinceStart())});
                 });
  EXPECT_EQ(seq.Duration(), 1.75f);
  Seconds(2);
  // Each start is seen in the first update at or past its time.
  const std::vector<std::pair<std::string, float>> expected = {{"c", 0.5f}, {"a", 0.75f}, {"b", 0.75f}, {"end", 1.75f}};
  // Exact comparison of floats works because these times are multiples of 1/64. The order matters
  // too: a comes before b, which shares its start time.
  EXPECT_EQ(starts, expected);
}

TEST_F(TweenSequenceTest, CallbacksRunOnceWhenTheTimelinePassesThem) {
  Sequence::Create()
      .InsertCallback(0, Note("at 0"))
      .Append(Move("a", 1, 1))
      .InsertCallback(0.5f, Note("at 0.5"))
      .AppendCallback(Note("at end"))
      .OnComplete(Note("seq done"));
  // One frame moves the timeline from 0 to 1/64 s. A callback at 0 still counts as passed, and it
  // runs before the tween that starts at the same point.
  Frames(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"at 0", "a start"}));
  Seconds(0.5f);
  EXPECT_EQ(log_.back(), "at 0.5");
  // Runs half a second past the end, so a callback that fired twice would show up in the log.
  Seconds(1);
  EXPECT_EQ(log_, (std::vector<std::string>{"at 0", "a start", "at 0.5", "a done", "at end", "seq done"}));
}

TEST_F(TweenSequenceTest, RestartLoopsRewindEveryTweenAndReplayCallbacks) {
  int steps = 0;
  auto seq = Sequence::Create()
                 .InsertCallback(0, Note("loop"))
                 .Append(Move("a", 1, 0.5f))
                 .SetLoops(3)
                 .OnStepComplete([&] { ++steps; })
                 .OnComplete(Note("seq done"));
  Seconds(0.75f);
  // 0.75 s is 0.25 s into the second 0.5 s loop, so a is half way from 0 to 1 again.
  EXPECT_FLOAT_EQ(value_, 0.5f) << "the second loop starts again from a's start value";
  EXPECT_EQ(steps, 1);
  Seconds(0.75f);
  EXPECT_FLOAT_EQ(value_, 1);
  EXPECT_EQ(steps, 3);
  // The callback at 0 is replayed in each loop and a completes in each, but a's OnStart is logged
  // only the first time.
  EXPECT_EQ(log_,
            (std::vector<std::string>{"loop", "a start", "a done", "loop", "a done", "loop", "a done", "seq done"}));
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  // Forward, a goes 0 to 1 and b goes 1 to 3 over 1 s. The second loop mirrors that, so time 1 + x
  // shows the state at 1 - x.
  Sequence::Create()
      .Append(Move("a", 1, 0.5f))
      .Append(Move("b", 3, 0.5f))
      .InsertCallback(0.25f, Note("at 0.25"))
      .SetLoops(2, LoopType::Yoyo);
  Seconds(0.75f);
  EXPECT_FLOAT_EQ(value_, 2);
  Seconds(0.5f); // 0.25 s into the backward loop: back inside b
  EXPECT_FLOAT_EQ(value_, 2);
  Seconds(0.5f); // inside a
  EXPECT_FLOAT_EQ(value_, 0.5f);
  // At 2 s the backward loop has reached position 0, which is a's start value and not b's end.
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(value_, 0);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "at 0.25"), 1) << "callbacks do not run backwards";
}

TEST_F(TweenSequenceTest, NestedSequencesPlayInsideTheirSlot) {
  // A wobble: swing to +10 and -10, twice there and back, settle to 0, rest, go back to -10; for ever.
  value_ = -10;
  // One pass lasts 1 s, so with its two yoyo loops the swing fills a 2 s slot. Its second loop
  // runs from -10 up to 10 and back to -10, which is where settle begins.
  auto swing =
      Sequence::Create().Append(Move("up", 10, 0.5f)).Append(Move("down", -10, 0.5f)).SetLoops(2, LoopType::Yoyo);
  // 2 + 0.25 + 1 + 0.25 gives the 3.5 s cycle. back ends at -10, the value the swing starts from,
  // so the restart causes no jump.
  auto cycle = Sequence::Create()
                   .Append(swing)
                   .Append(Move("settle", 0, 0.25f))
                   .AppendInterval(1)
                   .Append(Move("back", -10, 0.25f))
                   .SetLoops(-1);
  struct Point {
    float at, value;
  };
  // Times are absolute; the cycle is 3.5 s long.
  const Point points[] = {{0.25f, 0}, {0.5f, 10},  {1.0f, -10}, {1.25f, 0},  {1.5f, 10}, {2.0f, -10}, {2.25f, 0},
                          {3.0f, 0},  {3.5f, -10}, {4.0f, 10},  {5.5f, -10}, {5.75f, 0}, {7.0f, -10}, {7.5f, 10}};
  float now = 0;
  for (const auto& p : points) {
    // Seconds takes a span, so the absolute time is turned into the distance from the previous
    // point. The points must stay in ascending order.
    Seconds(p.at - now);
    now = p.at;
    EXPECT_NEAR(value_, p.value, 1e-4f) << "at " << p.at;
  }
  EXPECT_TRUE(cycle.IsPlaying());
  EXPECT_TRUE(swing.IsNested());
  EXPECT_EQ(TweenManager::ActiveCount(), 1u) << "only the outer sequence is the manager's";
}

TEST_F(TweenSequenceTest, ATweensDelayCountsInsideItsSlot) {
  auto seq = Sequence::Create().Append(Move("a", 1, 0.5f).SetDelay(0.5f)).Append(Move("b", 2, 0.5f));
  // The delay is part of a's slot: 0.5 + 0.5 for a, then 0.5 for b. So a starts at 0.5 and b at 1.
  EXPECT_EQ(seq.Duration(), 1.5f);
  Seconds(0.5f);
  EXPECT_EQ(log_, std::vector<std::string>{"a start"});
  Seconds(0.5f);
  EXPECT_EQ(log_.back(), "b start");
}

TEST_F(TweenSequenceTest, SequenceEaseShapesTheWholeTimeline) {
  Sequence::Create().Append(Move("a", 1, 1)).SetEase(Ease::InQuad);
  Seconds(0.5f);
  // a is linear, so only the sequence's ease bends the result: InQuad at half time is 0.5 * 0.5 =
  // 0.25.
  EXPECT_FLOAT_EQ(value_, 0.25f);
}

TEST_F(TweenSequenceTest, KillStopsEveryTweenInsideSilently) {
  Tween a = Move("a", 1, 1).OnKill(Note("a killed"));
  auto task = a.AsTask();
  auto seq = Sequence::Create().Append(a).OnKill(Note("seq killed")).OnComplete(Note("seq done"));
  Seconds(0.5f);
  seq.Kill();
  Seconds(1);
  EXPECT_FLOAT_EQ(value_, 0.5f);
  // Killing the sequence runs its own OnKill but not that of the tween inside. The inner tween
  // still ends: its task is cancelled and its handle goes inactive.
  EXPECT_EQ(log_, (std::vector<std::string>{"a start", "seq killed"}));
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenSequenceTest, KillingOneTweenInsideLeavesTheRestPlaying) {
  float other = 0;
  Tween a = Move("a", 1, 1);
  Tween b = To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1).SetEase(Ease::Linear);
  Sequence::Create().Append(a).Join(b).OnComplete(Note("seq done"));
  Seconds(0.5f);
  a.Kill();
  Seconds(0.5f);
  // a stays where it was killed while b and the sequence's own completion carry on to 1 s.
  EXPECT_FLOAT_EQ(value_, 0.5f);
  EXPECT_FLOAT_EQ(other, 1);
  EXPECT_EQ(log_.back(), "seq done");
}

TEST_F(TweenSequenceTest, SequenceTakesTheFirstTargetOfItsTweensUnlessGivenOne) {
  int keyA = 0, keyB = 0, own = 0;
  // a has no target, so the sequence passes over it and takes keyA from b. c's keyB comes too
  // late.
  auto adopted = Sequence::Create()
                     .Append(Move("a", 1, 1))
                     .Append(Move("b", 1, 1).SetTarget(TweenTarget::Key(&keyA)))
                     .Append(Move("c", 1, 1).SetTarget(TweenTarget::Key(&keyB)));
  auto given =
      Sequence::Create().SetTarget(TweenTarget::Key(&own)).Append(Move("d", 1, 1).SetTarget(TweenTarget::Key(&keyA)));
  EXPECT_EQ(TweenManager::Kill(TweenTarget::Key(&keyB)), 0) << "only the first target is taken";
  // Only `adopted` is counted. d also carries keyA, but it sits inside `given`, whose own target
  // was set before d was appended.
  EXPECT_EQ(TweenManager::Kill(TweenTarget::Key(&keyA)), 1);
  EXPECT_FALSE(adopted.IsActive());
  EXPECT_TRUE(given.IsActive());
  EXPECT_EQ(TweenManager::Kill(TweenTarget::Key(&own)), 1);
}

TEST_F(TweenSequenceTest, CompleteRunsTheRestOfTheTimelineAtOnce) {
  auto seq = Sequence::Create()
                 .Append(Move("a", 1, 1))
                 .AppendCallback(Note("between"))
                 .Append(Move("b", 5, 1))
                 .OnComplete(Note("seq done"));
  Seconds(0.5f);
  seq.Complete();
  EXPECT_FLOAT_EQ(value_, 5);
  EXPECT_EQ(log_, (std::vector<std::string>{"a start", "a done", "between", "b start", "b done", "seq done"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, CompleteAskedForInsideTheSequenceWaitsForItsStepToEnd) {
  float other = 0;
  int updates = 0;
  // Declared before a because a's callback captures it by reference, while the sequence can only
  // be built once a exists.
  Sequence seq;
  Tween a = Move("a", 1, 1).OnUpdate([&] {
    // The equality test makes the request once, in the second frame, while the sequence is still
    // stepping its tweens. b comes after a in that step.
    if (++updates == 2) seq.Complete();
  });
  Tween b = To<float>([&] { return other; }, [&](float v) { other = v; }, 3, 1);
  // Without SetAutoKill(false) the finished sequence would be gone before IsComplete could be
  // asked.
  seq = Sequence::Create().Append(a).Join(b).SetAutoKill(false).OnComplete(Note("seq done"));
  Frames(2);
  EXPECT_TRUE(seq.IsComplete());
  EXPECT_FLOAT_EQ(value_, 1);
  EXPECT_FLOAT_EQ(other, 3) << "the rest of the step must not move b back";
  EXPECT_EQ(log_.back(), "seq done");
}

TEST_F(TweenSequenceTest, ATweenThatAlreadyRanReplaysFromItsSlotOnly) {
  // From fixes the start at 0. The four frames a runs alone move value_ away from 0, so the later
  // check proves that it was rewound.
  Tween a = Move("a", 1, 1).From(0.0f);
  Frames(4); // running on its own for a few frames
  auto seq = Sequence::Create().AppendInterval(0.25f).Append(a);
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(value_, 0) << "back at its start while it waits for its slot";
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(value_, 0.5f) << "moved by the sequence alone, once per frame";
  EXPECT_EQ(TweenManager::ActiveCount(), 1u);
  EXPECT_TRUE(seq.IsPlaying());
}

TEST_F(TweenSequenceTest, EndlessTweensInsideASequencePlayOnce) {
  LogCapture capture;
  // An endless tween would leave no end for the sequence to reach, so it counts as a single 0.5 s
  // loop and a warning is logged.
  auto seq = Sequence::Create().Append(Move("a", 1, 0.5f).SetLoops(-1)).OnComplete(Note("seq done"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "for ever"));
  EXPECT_EQ(seq.Duration(), 0.5f);
  Seconds(0.5f);
  EXPECT_EQ(log_.back(), "seq done");
}

TEST_F(TweenSequenceTest, WrongAdditionsAreLoggedAndLeaveTheSequenceAsItWas) {
  LogCapture capture;
  Tween shared = Move("shared", 1, 1);
  auto first = Sequence::Create().Append(shared);
  auto second = Sequence::Create().Append(shared);
  EXPECT_EQ(second.Duration(), 0.0f) << "a tween belongs to one sequence";

  auto outer = Sequence::Create();
  auto inner = Sequence::Create().Append(Move("x", 1, 1));
  outer.Append(inner);
  // outer already contains inner, so this would close a cycle, and the next line would put outer
  // inside itself. Both are refused and outer keeps the 1 s from x.
  inner.Append(outer);
  outer.Append(outer);
  EXPECT_EQ(outer.Duration(), 1.0f);

  Tween dead = Move("dead", 1, 1);
  dead.Kill();
  second.Append(dead);
  EXPECT_EQ(second.Duration(), 0.0f);

  // One frame is enough to start `first`, after which additions are refused.
  Frames(1);
  first.Append(Move("late", 1, 1));
  EXPECT_EQ(first.Duration(), 1.0f) << "a started sequence cannot change";
  // Five refusals so far: shared in a second sequence, the cycle, outer in itself, the dead tween
  // and the late one.
  EXPECT_GE(capture.Count(LogLevel::Error), 5u);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "started"));
}
