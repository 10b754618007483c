/*
 * Drives StandInRemoteConfigSdk by starting its async operations and stepping an engine until the
 * returned tasks finish. Setting defaults, fetching and activating take effect on a later frame,
 * once the latency has passed. A key starts with the static source, moves to default when the
 * defaults operation ends, and to remote only after a fetch followed by an activation. Fetch
 * outcomes come from scripted entries or a JSON file, and the fixture shares a journal with the
 * SDK to see its calls and callbacks.
 */
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"
#include "support/EngineState.h"
#include "support/Frames.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::sdk;
using namespace std::chrono_literals;

namespace {

// At this rate the 100 ms latency set in SetUp takes six frames: 6 / 60 s = 0.1 s.
constexpr float kFrame = 1.0f / 60.0f;
using Fetch = RemoteConfigFetchScript;

class SdkRemoteConfigTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fixed time lets the fetch time and the end of a throttle be compared for exact equality,
    // however many frames a task takes.
    Clock::SetFixed(*Clock::ParseIso8601("2024-03-01T12:00:00Z"));
    sdk_.SetLatency(100ms);
  }
  // Returns the number of frames stepped, which the latency tests check; the default limit of 600
  // is ten seconds of game time.
  template <class T> int FramesUntilDone(const Task<T>& task, int limit = 600) {
    return testsupport::StepUntilDone(engine_, task, limit, kFrame);
  }
  // The fetch has to finish before the activation starts, because activating only applies values
  // already fetched. Neither outcome is checked here, so the tests assert on the values or the
  // fetch information afterwards.
  void FetchAndActivate() {
    auto fetch = sdk_.FetchAsync(0s);
    FramesUntilDone(fetch);
    auto activate = sdk_.ActivateAsync();
    FramesUntilDone(activate);
  }

  SdkJournal journal_;
  Engine engine_;
  // Built from journal_, so it has to stay declared after it: members are constructed in
  // declaration order.
  StandInRemoteConfigSdk sdk_{{}, journal_};
  testsupport::EngineState state_;
};

} // namespace

TEST(SdkRemoteConfigValueTest, ConversionsFollowTheSdkRulesAndRefuseWhatDoesNotFit) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> asLong;
    std::optional<double> asDouble;
    std::optional<bool> asBool;
  };
  // A whole number written as 30.0 or 1e3 still converts to a long, while 25.5 gives only a
  // double. The long run of nines exceeds the int64 range but rounds to 1e20 as a double; 1e400
  // fits neither. Numbers other than 1 and 0 have no boolean reading, and empty text reads as
  // false.
  const Case cases[] = {
      {"24", 24, 24.0, std::nullopt},
      {" -7 ", -7, -7.0, std::nullopt},
      {"30.0", 30, 30.0, std::nullopt},
      {"25.5", std::nullopt, 25.5, std::nullopt},
      {"1e3", 1000, 1000.0, std::nullopt},
      {"1", 1, 1.0, true},
      {"0", 0, 0.0, false},
      {"TRUE", std::nullopt, std::nullopt, true},
      {"off", std::nullopt, std::nullopt, false},
      {"", std::nullopt, std::nullopt, false},
      {"abc", std::nullopt, std::nullopt, std::nullopt},
      {"12abc", std::nullopt, std::nullopt, std::nullopt},
      {"1e400", std::nullopt, std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt, std::nullopt},
      {"99999999999999999999", std::nullopt, 1e20, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ConfigValue::ToLong(c.text), c.asLong);
    EXPECT_EQ(ConfigValue::ToDouble(c.text), c.asDouble);
    EXPECT_EQ(ConfigValue::ToBool(c.text), c.asBool);
  }
  ConfigValue unset;
  EXPECT_EQ(unset.LongValue(), 0);
  EXPECT_EQ(unset.BooleanValue(), false);
}

TEST_F(SdkRemoteConfigTest, DefaultsApplyWhenTheirOperationEndsOnALaterFrameAfterTheLatency) {
  auto task = sdk_.SetDefaultsAsync({{"mansion_level", std::int64_t{24}},
                                     {"ads_interval", 25.0f},
                                     {"replace_replay", true},
                                     {"rate_levels", std::string("6,15,30")}});
  EXPECT_FALSE(task.IsDone());
  // Nothing applies at the call itself: until the operation ends, the key still has the static
  // source.
  EXPECT_EQ(sdk_.GetValue("mansion_level").source, ConfigValueSource::Static);
  const int frames = FramesUntilDone(task);
  EXPECT_GE(frames, 6) << "100 ms on the clock";
  ASSERT_TRUE(task.IsCompletedSuccessfully());

  const auto level = sdk_.GetValue("mansion_level");
  EXPECT_EQ(level.source, ConfigValueSource::Default);
  EXPECT_EQ(level.text, "24");
  EXPECT_EQ(sdk_.GetValue("ads_interval").text, "25");
  EXPECT_EQ(sdk_.GetValue("replace_replay").text, "true");
  EXPECT_EQ(sdk_.GetValue("rate_levels").StringValue(), "6,15,30");
  EXPECT_EQ(sdk_.GetValue("missing").source, ConfigValueSource::Static);

  // One operation leaves two entries under the same name, the call first and its callback last.
  EXPECT_EQ(journal_.Names("remoteconfig"), (std::vector<std::string>{"SetDefaultsAsync", "SetDefaultsAsync"}));
  EXPECT_EQ(journal_.Entries().front().kind, SdkJournal::Call);
  EXPECT_EQ(journal_.Entries().front().payload["defaults"]["mansion_level"], "24");
  EXPECT_EQ(journal_.Entries().back().kind, SdkJournal::Callback);
}

// The frames of a run decide when an answer comes, not the wall clock or the time of day: a
// headless run without a fixed clock plays the same however slowly its frames go, and a
// paused game still hears from the SDK.
TEST_F(SdkRemoteConfigTest, TheLatencyCountsTheFramesUnscaledTimeWhateverTheClockDoes) {
  const UtcTime stopped = *Clock::ParseIso8601("2024-03-01T12:00:00Z");
  // Each case changes one thing the latency must not follow. The fetch still has to end after 6
  // frames of 1/60 s, since only unscaled frame time counts.
  const struct {
    const char* name;
    std::function<void()> set;
  } cases[] = {{"the wall clock", [] { Clock::UseSystem(); }},
               {"a stopped clock", [stopped] { Clock::SetSource([stopped] { return stopped; }); }},
               {"time scale 0", [] { Time::SetTimeScale(0); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    auto fetch = sdk_.FetchAsync(0s);
    EXPECT_EQ(FramesUntilDone(fetch, 60), 6) << "100 ms at 60 frames a second";
    EXPECT_TRUE(fetch.IsCompletedSuccessfully());
    // Both settings are put back so that the next case differs from the normal state in one point
    // only.
    Clock::SetFixed(stopped);
    Time::SetTimeScale(1);
  }
}

TEST_F(SdkRemoteConfigTest, FetchedValuesTakeEffectOnlyOnceActivatedAndKeepTheirDefaultAtHand) {
  auto defaults = sdk_.SetDefaultsAsync({{"mansion_level", std::int64_t{24}}, {"free_skin", std::string("1")}});
  FramesUntilDone(defaults);
  sdk_.ScriptFetch(Fetch::Values({{"mansion_level", "30"}}));

  auto fetch = sdk_.FetchAsync(0s);
  FramesUntilDone(fetch);
  ASSERT_TRUE(fetch.IsCompletedSuccessfully());
  EXPECT_EQ(sdk_.Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(sdk_.Info().fetchTime, Clock::UtcNow());
  EXPECT_EQ(sdk_.GetValue("mansion_level").text, "24") << "not active before ActivateAsync";

  auto activate = sdk_.ActivateAsync();
  FramesUntilDone(activate);
  EXPECT_TRUE(activate.Result());
  const auto level = sdk_.GetValue("mansion_level");
  EXPECT_EQ(level.source, ConfigValueSource::Remote);
  EXPECT_EQ(level.text, "30");
  EXPECT_EQ(level.defaultText, "24");
  EXPECT_EQ(sdk_.GetValue("free_skin").source, ConfigValueSource::Default);

  // An activation reports whether it brought in anything new, so a second one with no fetch
  // between gives false.
  auto again = sdk_.ActivateAsync();
  FramesUntilDone(again);
  EXPECT_FALSE(again.Result()) << "nothing new was fetched";
}

TEST_F(SdkRemoteConfigTest, FailedFetchesFailTheirTaskAndSayWhyInTheFetchInformation) {
  struct Case {
    Fetch::Result result;
    TaskStatus task;
    LastFetchStatus status;
    FetchFailureReason reason;
  };
  // A pending result completes its task but leaves the status pending, so the reason in that row
  // is a filler the loop does not check.
  const Case cases[] = {
      {Fetch::Result::Throttled, TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled},
      {Fetch::Result::Error, TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error},
      {Fetch::Result::Pending, TaskStatus::Completed, LastFetchStatus::Pending, FetchFailureReason::Error},
  };
  for (const auto& c : cases) {
    sdk_.ScriptFetch(Fetch::Fails(c.result));
    auto fetch = sdk_.FetchAsync(0s);
    FramesUntilDone(fetch);
    EXPECT_EQ(fetch.Status(), c.task);
    (void)fetch.Exception();
    EXPECT_EQ(sdk_.Info().lastFetchStatus, c.status);
    if (c.status == LastFetchStatus::Failure) {
      EXPECT_EQ(sdk_.Info().lastFetchFailureReason, c.reason);
    }
  }
  // The throttle ends an hour after the throttled fetch.
  sdk_.ScriptFetch(Fetch::Fails(Fetch::Result::Throttled));
  auto fetch = sdk_.FetchAsync(0s);
  FramesUntilDone(fetch);
  (void)fetch.Exception();
  EXPECT_EQ(sdk_.Info().throttledEndTime, Clock::UtcNow() + std::chrono::duration_cast<Ticks>(1h));

  // The throttled fetch above left a Failure status, which the cancelled one must not overwrite.
  const auto before = sdk_.Info();
  sdk_.ScriptFetch(Fetch::Fails(Fetch::Result::Canceled));
  auto canceled = sdk_.FetchAsync(0s);
  FramesUntilDone(canceled);
  EXPECT_TRUE(canceled.IsCanceled());
  EXPECT_EQ(sdk_.Info().lastFetchStatus, before.lastFetchStatus) << "a cancelled fetch leaves the information";
}

TEST_F(SdkRemoteConfigTest, TheLastScriptedFetchRepeatsAndWithoutAnyAFetchSucceedsEmpty) {
  FetchAndActivate();
  EXPECT_EQ(sdk_.Info().lastFetchStatus, LastFetchStatus::Success);

  // Two scripted outcomes serve three fetches: the values come out as 1, 2 and 2 again.
  sdk_.ScriptFetch(Fetch::Values({{"k", "1"}}));
  sdk_.ScriptFetch(Fetch::Values({{"k", "2"}}));
  FetchAndActivate();
  EXPECT_EQ(sdk_.GetValue("k").text, "1");
  FetchAndActivate();
  EXPECT_EQ(sdk_.GetValue("k").text, "2");
  FetchAndActivate();
  EXPECT_EQ(sdk_.GetValue("k").text, "2");
}

TEST_F(SdkRemoteConfigTest, AnEngineThatGoesFirstCancelsThePendingOperations) {
  Task<void> fetch;
  {
    // Created while engine_ is alive. The fetch started next is tied to this inner engine, so
    // leaving the block cancels it.
    Engine inner;
    fetch = sdk_.FetchAsync(0s);
    EXPECT_EQ(sdk_.PendingOperations(), 1u);
  }
  EXPECT_TRUE(fetch.IsCanceled());
  EXPECT_EQ(sdk_.PendingOperations(), 0u);
}

TEST_F(SdkRemoteConfigTest, AScriptFileSetsOutcomesAndABadOneChangesNothing) {
  testsupport::TempDir dir("kelvra-sdk-remote");
  const auto good = dir.Path() / "good.json";
  // A fetch outcome may be an object or a bare name such as "throttled", and numbers and booleans
  // among the values become text.
  std::ofstream(good) << R"({"latencyMs": 0, "setDefaults": "failed",
      "fetch": [{"result": "success", "values": {"ads_interval": 40, "flag": true, "ratio": 0.5, "text": "a"}},
                "throttled"]})";
  ASSERT_TRUE(sdk_.LoadScriptFile(good));
  EXPECT_EQ(sdk_.Options().latency, 0ms);

  auto defaults = sdk_.SetDefaultsAsync({});
  FramesUntilDone(defaults);
  EXPECT_TRUE(defaults.IsFaulted());
  (void)defaults.Exception();
  FetchAndActivate();
  EXPECT_EQ(sdk_.GetValue("ads_interval").text, "40");
  EXPECT_EQ(sdk_.GetValue("flag").text, "true");
  EXPECT_EQ(sdk_.GetValue("ratio").text, "0.5");
  auto throttled = sdk_.FetchAsync(0s);
  FramesUntilDone(throttled);
  EXPECT_TRUE(throttled.IsFaulted());
  (void)throttled.Exception();

  // Each text breaks a different rule: the root's type, the syntax, the latency's range, a fetch
  // result's name, a value's type and the defaults' outcome.
  const char* bad[] = {"[1, 2]",
                       "{not json",
                       R"({"latencyMs": -5})",
                       R"({"fetch": ["maybe"]})",
                       R"({"fetch": {"values": {"k": [1]}}})",
                       R"({"setDefaults": "later"})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    const auto path = dir.Path() / "bad.json";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the load reads it.
    std::ofstream(path) << text;
    // A new capture for each text keeps the expected count at exactly one error.
    LogCapture log;
    EXPECT_FALSE(sdk_.LoadScriptFile(path));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(sdk_.Options().latency, 0ms);
  }
}
