/*
 * Checks StandInVibrationSdk through its journal and its idea of whether the motor is running.
 * Calls are journaled in order with the length they would vibrate, and that length is measured on
 * a clock the fixture moves by hand, so no test waits. Device properties come from setters or from
 * a JSON file that is applied only when all of it is valid.
 */
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/vibration/StandInVibrationSdk.h"
#include "support/EngineState.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::sdk;
using namespace std::chrono_literals;

namespace {

class SdkVibrationTest : public ::testing::Test {
protected:
  void SetUp() override {
    now_ = *Clock::ParseIso8601("2024-03-01T12:00:00Z");
    // The source reads now_ at each query, so adding to now_ moves the SDK's clock at once.
    Clock::SetSource([this] { return now_; });
  }

  UtcTime now_;
  SdkJournal journal_;
  StandInVibrationSdk sdk_{{}, journal_};
  testsupport::EngineState state_;
};

} // namespace

TEST_F(SdkVibrationTest, EveryCallIsJournaledInOrderWithTheLengthItWouldHave) {
  sdk_.Init();
  sdk_.Vibrate(250);
  sdk_.VibratePeek();
  sdk_.VibratePop();
  sdk_.VibrateDefault();
  sdk_.Cancel();
  EXPECT_TRUE(sdk_.HasVibrator());
  EXPECT_EQ(journal_.Names("vibration"), (std::vector<std::string>{"Init", "Vibrate", "VibratePeek", "VibratePop",
                                                                   "VibrateDefault", "Cancel", "HasVibrator"}));
  const auto calls = journal_.Of("vibration");
  EXPECT_EQ(calls[1].payload["ms"], 250);
  EXPECT_EQ(calls[2].payload["ms"], StandInVibrationSdk::StrongPulseMs);
  EXPECT_EQ(calls[3].payload["ms"], StandInVibrationSdk::WeakPulseMs);
  EXPECT_EQ(calls[4].payload["ms"], 400);
}

TEST_F(SdkVibrationTest, ScriptLengthsAreHeldToWhatAMotorShouldTake) {
  struct Case {
    std::int64_t requested;
    std::int64_t applied;
  };
  // Lengths are clamped to 0..5000: -100 becomes 0 and 5001 becomes 5000. INT64_MAX shows that the
  // clamp copes with the largest request.
  const Case cases[] = {{-100, 0}, {0, 0}, {1, 1}, {5000, 5000}, {5001, 5000}, {INT64_MAX, 5000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    sdk_.Vibrate(c.requested);
    const auto& last = journal_.Entries().back();
    EXPECT_EQ(last.payload["requestedMs"], c.requested);
    EXPECT_EQ(last.payload["ms"], c.applied);
  }
}

TEST_F(SdkVibrationTest, AVibrationRunsForItsLengthOnTheClockUntilCancelled) {
  sdk_.Vibrate(100);
  EXPECT_TRUE(sdk_.IsVibrating());
  // The end is exclusive: a 100 ms vibration still runs at 99 ms and is over at exactly 100 ms.
  now_ += 99ms;
  EXPECT_TRUE(sdk_.IsVibrating());
  now_ += 1ms;
  EXPECT_FALSE(sdk_.IsVibrating());

  sdk_.Vibrate(1000);
  sdk_.Cancel();
  EXPECT_FALSE(sdk_.IsVibrating());

  sdk_.SetHasVibrator(false);
  sdk_.Vibrate(1000);
  EXPECT_FALSE(sdk_.IsVibrating()) << "a phone without a vibrator does not vibrate";
  EXPECT_FALSE(sdk_.HasVibrator());
}

TEST_F(SdkVibrationTest, AScriptFileSetsTheDeviceAndABadOneChangesNothing) {
  testsupport::TempDir dir("kelvra-sdk-vibration");
  const auto path = dir.Path() / "vibration-sdk.json";
  std::ofstream(path) << R"({"hasVibrator": false, "maxDurationMs": 200})";
  ASSERT_TRUE(sdk_.LoadScriptFile(path));
  EXPECT_FALSE(sdk_.Options().hasVibrator);
  EXPECT_EQ(sdk_.Options().maxDurationMs, 200);

  // Besides a wrong root and broken syntax, a number is refused where a boolean belongs, and so is
  // a negative duration. The 200 loaded above must survive each attempt.
  for (const char* text : {"[]", "{oops", R"({"hasVibrator": 1})", R"({"maxDurationMs": -1})"}) {
    SCOPED_TRACE(text);
    std::ofstream(path, std::ios::trunc) << text;
    LogCapture log;
    EXPECT_FALSE(sdk_.LoadScriptFile(path));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(sdk_.Options().maxDurationMs, 200);
  }
}
