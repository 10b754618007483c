#include <gtest/gtest.h>

#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, IntegerRangesExcludeTheTopFloatRangesIncludeBoth) {
  Random::InitState(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 4));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(Random::Range(5, 5), 5);

  // Scripted unit draws reach the exact ends.
  Random::Script({0.0, 1.0, 1.0, 0.0, 0.5});
  EXPECT_EQ(Random::Range(2.0f, 3.0f), 2.0f);
  EXPECT_EQ(Random::Range(2.0f, 3.0f), 3.0f);
  EXPECT_EQ(Random::Range(0, 10), 9) << "a unit draw of 1 stays below the top";
  EXPECT_EQ(Random::Value(), 0.0f);
  EXPECT_EQ(Random::Value(), 0.5f);
  Random::ClearScript();
}

TEST(RandomTest, SameSeedSameSequence) {
  Random::InitState(7);
  std::vector<int> a;
  for (int i = 0; i < 10; ++i) a.push_back(Random::Range(0, 1000));
  Random::InitState(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), a[static_cast<std::size_t>(i)]);
}

TEST(ClockTest, ParsesAndFormatsUtcTimes) {
  auto t = Clock::ParseIso8601("2026-12-27T15:30:05Z");
  ASSERT_TRUE(t);
  EXPECT_EQ(Clock::FormatIso8601(*t), "2026-12-27T15:30:05Z");
  auto frac = Clock::ParseIso8601("2026-12-27T15:30:05.25");
  ASSERT_TRUE(frac);
  EXPECT_EQ((*frac - *t).count(), 2'500'000);
  for (const char* bad : {"", "2026-13-01T00:00:00Z", "2026-02-30T00:00:00Z", "2026-01-01T24:00:00Z",
                          "2026-01-01T00:00:00+01", "2026/01/01T00:00:00", "2026-01-01T00:00:0x"}) {
    EXPECT_FALSE(Clock::ParseIso8601(bad)) << bad;
  }
}

TEST(ClockTest, FixedClockMovesOnlyWithFrames) {
  auto start = *Clock::ParseIso8601("2026-01-01T00:00:00Z");
  Clock::SetFixed(start);
  EXPECT_EQ(Clock::UtcNow(), start);
  Clock::Advance(1.5);
  EXPECT_EQ(Clock::FormatIso8601(Clock::UtcNow()), "2026-01-01T00:00:01Z");
  EXPECT_EQ((Clock::UtcNow() - start).count(), 15'000'000);
  Clock::UseSystem();
}

TEST(LogTest, ThresholdAndOffSwitch) {
  LogCapture capture(false);
  Log::SetEnabled(true);
  Log::SetLevel(LogLevel::Warning);
  Log::Info("quiet");
  Log::Warning("loud");
  Log::SetEnabled(false);
  Log::Error("off");
  EXPECT_FALSE(capture.Contains("quiet"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "loud"));
  EXPECT_FALSE(capture.Contains("off"));
}

TEST(MathTest, FloatToIntConversionsAreDefinedOutOfRange) {
  EXPECT_EQ(math::ToIntClamped(1e20), std::numeric_limits<int>::max());
  EXPECT_EQ(math::ToIntClamped(-1e20), std::numeric_limits<int>::min());
  EXPECT_EQ(math::ToIntClamped(std::nan("")), 0);
  EXPECT_EQ(math::CeilToInt(2.1f), 3);
  EXPECT_EQ(math::RoundToInt(2.5f), 2);
  EXPECT_EQ(math::Clamp(0.0f, 3.0f, 1.0f), 3.0f) << "defined when lo > hi";
  EXPECT_EQ(math::Clamp(5.0f, 3.0f, 1.0f), 1.0f);
}

TEST(MathTest, EulerRoundTripsAndFacingTurns) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{0, 180, 0}, Vec3{0, 0, 90}, Vec3{30, 45, 60}, Vec3{10, 200, 350}}) {
    Vec3 back = Quat::Euler(e).EulerAngles();
    Quat a = Quat::Euler(e), b = Quat::Euler(back);
    EXPECT_LT(Quat::Angle(a, b), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // A yaw of 180 mirrors x.
  Vec3 v = Quat::Euler(0, 180, 0) * Vec3{1, 0, 0};
  EXPECT_NEAR(v.x, -1, 1e-5f);
  // Positive z turns x towards y.
  Vec3 z = Quat::Euler(0, 0, 90) * Vec3{1, 0, 0};
  EXPECT_NEAR(z.y, 1, 1e-5f);
}
