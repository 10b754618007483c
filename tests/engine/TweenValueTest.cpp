/*
 * Drives value tweens and delayed calls through whole engine frames and checks when their
 * callbacks run, what they receive and how they are cancelled. The fixture holds one engine, and
 * Frames advances it by a fixed step, so a duration in seconds becomes an exact frame count.
 * Creating a tween reports nothing by itself; the tests set the options first and then step
 * frames. Two tests also run main-library tweens alongside, to show that ids and cancelling do not
 * cross over.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"
#include "support/Frames.h"

using namespace engine;

namespace {

// A power of two, so summed steps stay exact in float: 0.25 s is 16 frames, 0.5 s is 32 and 1 s is
// 64. A step such as 0.01 would round and could shift an end by a frame.
constexpr float kStep = 1.0f / 64.0f;

class TweenValueTest : public ::testing::Test {
protected:
  Engine engine_;
  void Frames(int n) { testsupport::StepFrames(engine_, n, kStep); }
};

} // namespace

TEST_F(TweenValueTest, ValueReportsEachStepLinearlyAndCompletesOnce) {
  std::vector<float> values;
  int completions = 0;
  ValueTween::Value(2, 0, 0.5f).SetOnUpdate([&](float v) { values.push_back(v); }).SetOnComplete([&] {
    ++completions;
  });
  EXPECT_TRUE(values.empty()) << "the first step is in the next frame";
  Frames(16);
  ASSERT_EQ(values.size(), 16u);
  EXPECT_FLOAT_EQ(values.front(), 2 - 2.0f / 32);
  EXPECT_FLOAT_EQ(values.back(), 1) << "linear unless an ease is set";
  Frames(20);
  EXPECT_EQ(values.size(), 32u);
  EXPECT_EQ(values.back(), 0);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenValueTest, EaseDelayAndTimeScaleOptions) {
  // delayed starts at -1, outside the tween's 0 to 1 range, so an update made during the delay
  // would show.
  float eased = 0, delayed = -1, unscaled = 0, scaled = 0;
  ValueTween::Value(0, 1, 1).SetEase(Ease::OutQuad).SetOnUpdate([&](float v) { eased = v; });
  ValueTween::Value(0, 1, 1).SetDelay(0.25f).SetOnUpdate([&](float v) { delayed = v; });
  Time::SetTimeScale(0);
  ValueTween::Value(0, 1, 1).SetIgnoreTimeScale(true).SetOnUpdate([&](float v) { unscaled = v; });
  ValueTween::Value(0, 1, 1).SetOnUpdate([&](float v) { scaled = v; });
  Frames(32);
  EXPECT_EQ(eased, 0) << "time scale 0 holds scaled tweens";
  EXPECT_EQ(delayed, -1);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  EXPECT_EQ(scaled, 0);
  Time::SetTimeScale(1);
  Frames(32);
  // Half a second of scaled time has now passed: OutQuad gives 1 - 0.5 * 0.5 = 0.75, and the
  // delayed tween has run for 0.5 - 0.25 = 0.25 s.
  EXPECT_FLOAT_EQ(eased, 0.75f);
  EXPECT_FLOAT_EQ(delayed, 0.25f);
}

TEST_F(TweenValueTest, DelayedCallRunsOnceAfterItsTimeFromTheNextFrame) {
  struct Case {
    float seconds;
    int frame; // frames after the call in which it runs
  };
  const Case cases[] = {{0, 1}, {-1, 1}, {kStep, 1}, {0.25f, 16}, {1, 64}};
  for (const auto& c : cases) {
    std::vector<std::int64_t> ranAt;
    const std::int64_t start = Time::FrameCount();
    ValueTween::DelayedCall(c.seconds, [&] { ranAt.push_back(Time::FrameCount() - start); });
    // 70 frames outlast the longest case of 64, so a second run would add another entry to ranAt.
    Frames(70);
    EXPECT_EQ(ranAt, std::vector<std::int64_t>{c.frame}) << c.seconds;
  }
}

TEST_F(TweenValueTest, IdsAreUniqueAndCancelStopsOnlyThatOne) {
  int ranA = 0, ranB = 0, completeC = 0;
  float lastC = 0;
  auto a = ValueTween::DelayedCall(0.5f, [&] { ++ranA; });
  auto b = ValueTween::DelayedCall(0.5f, [&] { ++ranB; });
  auto c = ValueTween::Value(0, 1, 1).SetOnUpdate([&](float v) { lastC = v; }).SetOnComplete([&] { ++completeC; });
  std::set<int> ids{a.Id(), b.Id(), c.Id()};
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids.count(0), 0u);
  EXPECT_TRUE(ValueTween::IsTweening(a.Id()));

  EXPECT_TRUE(ValueTween::Cancel(a.Id()));
  EXPECT_FALSE(ValueTween::IsTweening(a.Id()));
  EXPECT_FALSE(ValueTween::Cancel(a.Id())) << "a second cancel finds nothing";
  Frames(16);
  // The tween is a quarter through; completing it reports the end value and runs the callback
  // within Cancel, before another frame.
  EXPECT_TRUE(ValueTween::Cancel(c.Id(), true)) << "cancel with completion";
  EXPECT_EQ(lastC, 1);
  EXPECT_EQ(completeC, 1);
  Frames(40);
  EXPECT_EQ(ranA, 0);
  EXPECT_EQ(ranB, 1);
  EXPECT_FALSE(ValueTween::IsTweening(b.Id()));
  EXPECT_FALSE(ValueTween::Cancel(b.Id())) << "a finished call cannot be cancelled";
  EXPECT_FALSE(ValueTween::Cancel(123456));
}

TEST_F(TweenValueTest, IdsAreSeparateFromTheMainLibrarysIds) {
  float main = 0;
  int ran = 0;
  auto call = ValueTween::DelayedCall(1, [&] { ++ran; });
  // Gives the main tween the same number as the call, so each library has one match and must find
  // only its own.
  Tween tween = To<float>([&] { return main; }, [&](float v) { main = v; }, 1, 1).SetId(call.Id());
  EXPECT_EQ(TweenManager::Kill(call.Id()), 1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(ValueTween::IsTweening(call.Id()));

  Tween other = To<float>([&] { return main; }, [&](float v) { main = v; }, 1, 1).SetId(call.Id());
  EXPECT_TRUE(ValueTween::Cancel(call.Id()));
  EXPECT_TRUE(other.IsActive());
  Frames(70);
  EXPECT_EQ(ran, 0);
}

TEST_F(TweenValueTest, CancelAllStopsEveryValueTweenAndDelayedCall) {
  int ran = 0;
  float main = 0;
  ValueTween::DelayedCall(0, [&] { ++ran; });
  ValueTween::Value(0, 1, 1).SetOnComplete([&] { ++ran; });
  Tween tween = To<float>([&] { return main; }, [&](float v) { main = v; }, 1, 1);
  ValueTween::CancelAll();
  Frames(70);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(main, 1) << "the main library's tweens are not the small library's";
}

TEST_F(TweenValueTest, ATaskOfTheUnderlyingTween) {
  auto call = ValueTween::DelayedCall(0.25f, [] {});
  auto task = call.AsTween().AsTask();
  // 0.25 s is 16 steps, so the task is still open after 15 and done with the next.
  Frames(15);
  EXPECT_FALSE(task.IsDone());
  Frames(1);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}
