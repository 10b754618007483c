/*
 * Checks the back-off between ad requests: first the pure calculation of the wait, then a live
 * cooldown whose waits run on engine frames. A request starts a wait, and its end raises
 * `OnRequest`, which the fixture counts. Failures in a row lengthen the wait and a success resets
 * it. The last tests cover lifetime during a wait and a request made with no engine running.
 */
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/ads/ExponentialCooldown.h"

namespace {

using services::ExponentialCooldown;

struct WaitCase {
  std::int32_t attempt;
  std::int32_t maxAttempt;
  std::uint16_t base;
  std::int32_t milliseconds;
};

// The wait is the base raised to the smaller of attempt and maximum, in seconds, held at the
// largest power that still fits. Base 10 stops at 10^6 s, because 10^7 s would be 10^10 ms. A
// negative maximum acts as exponent 0 and gives 1 s.
TEST(AdCooldownWaitTest, WaitsGrowAsPowersAndHoldAtTheLongestThatFits) {
  const WaitCase cases[] = {
      {1, 999, 2, 2000},
      {2, 999, 2, 4000},
      {3, 999, 2, 8000},
      {4, 999, 2, 16000},
      {21, 999, 2, 2'097'152'000},
      // 2^22 s would be 4,194,304,000 ms: past what a 32-bit count of milliseconds holds.
      {22, 999, 2, 2'097'152'000},
      {999, 999, 2, 2'097'152'000},
      {INT32_MAX, 999, 2, 2'097'152'000},
      {10, 3, 2, 8000},
      {9, 999, 10, 1'000'000'000},
      {10, 999, 10, 1'000'000'000},
      {5, 999, 65535, 65'535'000},
      {5, 999, 1, 1000},
      {5, 999, 0, 0},
      {0, 999, 2, 1000},
      {5, -1, 2, 1000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExponentialCooldown::WaitMilliseconds(c.attempt, c.maxAttempt, c.base), c.milliseconds)
        << c.attempt << " " << c.maxAttempt << " " << c.base;
  }
}

class AdCooldownTest : public ::testing::Test {
protected:
  AdCooldownTest() {
    sub = cooldown->OnRequest.Subscribe([this] { ++requests; });
  }
  // Turns seconds into frames at 60 per second, cutting any fraction: 2.1 s runs 126 frames.
  void Seconds(double s) { engine.RunFrames(static_cast<std::int64_t>(s * 60)); }

  engine::Engine engine;
  std::shared_ptr<ExponentialCooldown> cooldown = std::make_shared<ExponentialCooldown>(
      ExponentialCooldown::GameMaxRetryAttempt, ExponentialCooldown::GameBaseValue);
  int requests = 0;
  engine::Subscription sub;
};

TEST_F(AdCooldownTest, ConsecutiveFailuresWaitTwoFourThenEightSecondsOfGameTime) {
  for (double wait : {2.0, 4.0, 8.0}) {
    const int before = requests;
    cooldown->Request();
    EXPECT_TRUE(cooldown->Cooldown());
    // Stops a tenth of a second short of the end, then steps a tenth past it, which pins each wait
    // to within 0.1 s on both sides.
    Seconds(wait - 0.1);
    EXPECT_EQ(requests, before) << wait;
    Seconds(0.2);
    EXPECT_EQ(requests, before + 1) << wait;
    EXPECT_FALSE(cooldown->Cooldown());
  }
  EXPECT_EQ(cooldown->RetryAttempt(), 3);
}

TEST_F(AdCooldownTest, RequestsDuringAWaitAreIgnoredAndNotCounted) {
  cooldown->Request();
  cooldown->Request();
  EXPECT_EQ(cooldown->RetryAttempt(), 1);
  Seconds(2.1);
  EXPECT_EQ(requests, 1);
  // Long enough for a second wait to run out, had the ignored request been queued.
  Seconds(10);
  EXPECT_EQ(requests, 1);
}

TEST_F(AdCooldownTest, ASuccessDuringAWaitLetsItEndAndTheNextFailureWaitsTwoSecondsAgain) {
  cooldown->Request();
  Seconds(2.1);
  cooldown->Request(); // a 4 s wait
  // The success clears the count but leaves the running wait alone, so its request still arrives
  // after 4 s. The next failure then starts again from 2 s.
  cooldown->MarkSuccess();
  EXPECT_EQ(cooldown->RetryAttempt(), 0);
  Seconds(4.1);
  EXPECT_EQ(requests, 2);
  cooldown->Request();
  Seconds(2.1);
  EXPECT_EQ(requests, 3);
}

TEST_F(AdCooldownTest, AStoppedClockStopsTheWait) {
  cooldown->Request();
  // Frames go on running while game time stands still, so none of the 2 s has passed when the
  // scale returns to 1.
  engine::Time::SetTimeScale(0);
  Seconds(5);
  EXPECT_EQ(requests, 0);
  engine::Time::SetTimeScale(1);
  Seconds(2.1);
  EXPECT_EQ(requests, 1);
}

TEST_F(AdCooldownTest, AWaitKeepsAStrategyThatNobodyElseHoldsAlive) {
  std::weak_ptr<ExponentialCooldown> weak = cooldown;
  cooldown->Request();
  // Drops the only outside owner, so whatever keeps the object alive now is the wait itself; it
  // lets go once the request has been raised.
  cooldown.reset();
  EXPECT_FALSE(weak.expired());
  Seconds(2.1);
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(weak.expired());
}

TEST_F(AdCooldownTest, AStrategyDestroyedDuringItsWaitIsNeverCalledBack) {
  // A `unique_ptr` leaves no shared ownership for the wait to take, so the reset destroys the
  // object at once and the pending wait has to notice that.
  auto owned = std::make_unique<ExponentialCooldown>(999, 2);
  int raised = 0;
  auto s = owned->OnRequest.Subscribe([&] { ++raised; });
  owned->Request();
  owned.reset();
  Seconds(3);
  EXPECT_EQ(raised, 0);
}

TEST(AdCooldownNoLoopTest, WithoutAFrameLoopARequestIsALoggedErrorAndTheStrategyStaysIdle) {
  ExponentialCooldown cooldown(999, 2);
  engine::LogCapture log;
  cooldown.Request();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "frame loop"));
  // The failed request must not leave the cooldown marked as waiting, since no frame would come to
  // end that wait.
  EXPECT_FALSE(cooldown.Cooldown());
}

} // namespace
