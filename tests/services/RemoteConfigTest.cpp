#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "framework/services/ILogger.h"
#include "services/remoteconfig/CachedDefaultConfig.h"
#include "services/remoteconfig/FirebaseConfigProvider.h"
#include "services/remoteconfig/NullConfigProvider.h"
#include "support/ProcessState.h"
#include "support/TempDir.h"

using namespace services;
using engine::Preferences;
using engine::sdk::RemoteConfigFetchScript;
using engine::sdk::StandInRemoteConfigSdk;
using namespace std::chrono_literals;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps what the provider logs, by level.
class RecordingLogger final : public framework::ILogger {
public:
  struct Line {
    char level;
    std::string text;
  };
  void Error(std::string_view message) override { lines.push_back({'E', std::string(message)}); }
  void Fatal(std::string_view message) override { lines.push_back({'F', std::string(message)}); }
  void Info(std::string_view message) override { lines.push_back({'I', std::string(message)}); }
  // Matches part of a line, so an expected text can stop before a digit that may vary: "12:00:0"
  // accepts any second from 0 to 9.
  bool Has(char level, std::string_view text) const {
    for (const auto& l : lines) {
      if (l.level == level && l.text.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<Line> lines;
};

// The game's defaults, set in one chain as at start-up.
std::shared_ptr<CachedDefaultConfig> GameDefaults() {
  // The setters write to the preferences as they run, so this has to be called after SetUp has
  // cleared them.
  auto config = std::make_shared<CachedDefaultConfig>();
  config->SetInt("time_load_startapp", 4)
      .SetString("rate_levels", "6,15,30")
      .SetString("free_skin", "1")
      .SetBool("replace_replay", true)
      .SetInt("mansion_level", 24)
      .SetFloat("ads_interval", 25)
      .SetString("current_version", "0.1.0");
  return config;
}

class RemoteConfigTest : public ::testing::Test {
protected:
  void SetUp() override {
    Preferences::DeleteAll();
    // Gives the fetch and throttle times in the log a known date and hour to compare with.
    engine::Clock::SetFixed(*engine::Clock::ParseIso8601("2024-03-01T12:00:00Z"));
    // At about 16.7 ms a frame, an answer takes around three frames, so tasks are really pending
    // when they are returned.
    sdk_->SetLatency(50ms);
  }
  void TearDown() override { Preferences::DeleteAll(); }
  // Steps frames until the task ends, at most 600 of them, which is ten seconds of engine time. A
  // failed ASSERT here returns from this helper only, and the calling test goes on.
  template <class T> void Wait(const engine::Task<T>& task, int limit = 600) {
    for (int i = 0; i < limit && !task.IsDone(); ++i)
      engine_.Step(kFrame);
    ASSERT_TRUE(task.IsDone());
  }
  // Defaults given and a fetch of `values` run to its end.
  void StartWith(std::map<std::string, std::string> values) {
    // config_ may still be null here, as in the test without defaults; the fetch below runs all
    // the same.
    Wait(provider_->SetDefaultValues(config_));
    // The script has to be in place before Fetch is called, since it decides how that fetch ends.
    sdk_->ScriptFetch(RemoteConfigFetchScript::Values(std::move(values)));
    Wait(provider_->Fetch());
  }

  testsupport::TempDir dir_{"kelvra-remote"};
  engine::sdk::SdkJournal journal_;
  engine::Engine engine_;
  std::shared_ptr<StandInRemoteConfigSdk> sdk_ =
      std::make_shared<StandInRemoteConfigSdk>(engine::sdk::RemoteConfigSdkOptions{}, journal_);
  std::shared_ptr<RecordingLogger> logger_ = std::make_shared<RecordingLogger>();
  // Built from logger_ and sdk_, so both must be declared above it.
  std::shared_ptr<FirebaseConfigProvider> provider_ = std::make_shared<FirebaseConfigProvider>(logger_, sdk_);
  // Null until a test assigns GameDefaults(), which must not happen before SetUp clears the
  // preferences.
  std::shared_ptr<CachedDefaultConfig> config_;
  testsupport::ProcessState state_{dir_.Path()};
};

} // namespace

TEST_F(RemoteConfigTest, SettingADefaultWritesItToThePreferencesAtOnceAndExportReadsThemBack) {
  config_ = GameDefaults();
  EXPECT_EQ(Preferences::GetInt("mansion_level"), 24);
  EXPECT_EQ(Preferences::GetInt("replace_replay"), 1) << "a bool is kept as the int 1 or 0";
  EXPECT_EQ(Preferences::GetFloat("ads_interval"), 25.0f);
  EXPECT_EQ(Preferences::GetString("rate_levels"), "6,15,30");
  // Ids are listed by type in the order they were set. The bool has its own list although it is
  // stored as an int.
  EXPECT_EQ(config_->IntIds(), (std::vector<std::string>{"time_load_startapp", "mansion_level"}));
  EXPECT_EQ(config_->BoolIds(), std::vector<std::string>{"replace_replay"});

  const auto exported = config_->Export();
  // Two ints, three strings, one bool and one float.
  EXPECT_EQ(exported.size(), 7u);
  EXPECT_EQ(std::get<int>(exported.at("mansion_level")), 24);
  EXPECT_EQ(std::get<float>(exported.at("ads_interval")), 25.0f);
  // std::get throws on the wrong alternative, so these lines check the type as well: "1" stays a
  // string though it looks like a number.
  EXPECT_EQ(std::get<std::string>(exported.at("free_skin")), "1");
  EXPECT_EQ(std::get<bool>(exported.at("replace_replay")), true);

  // A default that was never written reads as nothing.
  CachedDefaultConfig other;
  other.SetBool("flag", false);
  // Only the stored value goes; the id stays listed, so Export still has an entry for it and at()
  // does not throw.
  Preferences::DeleteKey("flag");
  EXPECT_EQ(std::get<bool>(other.Export().at("flag")), false);
}

TEST_F(RemoteConfigTest, TheDefaultsReachTheSdkAndReadBackTypedBeforeAnyFetch) {
  config_ = GameDefaults();
  auto task = provider_->SetDefaultValues(config_);
  Wait(task);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_TRUE(logger_->Has('I', "Set default config completed successfully!"));
  EXPECT_EQ(provider_->GetValue("mansion_level")->Int(), 24);
  EXPECT_EQ(provider_->GetValue("ads_interval")->Float(), 25.0f);
  EXPECT_EQ(provider_->GetValue("ads_interval")->Int(), 25) << "the context reads the float as an int";
  EXPECT_TRUE(provider_->GetValue("replace_replay")->Boolean());
  EXPECT_EQ(provider_->GetValue("rate_levels")->String(), "6,15,30");
  // A key without a default or a remote value still gives a value object, which reads as zero or
  // as empty text.
  EXPECT_EQ(provider_->GetValue("unknown")->Int(), 0);
  EXPECT_EQ(provider_->GetValue("unknown")->String(), "");
}

TEST_F(RemoteConfigTest, AFailedOrCancelledSetDefaultsIsLoggedAndSwallowed) {
  config_ = GameDefaults();
  sdk_->SetDefaultsOutcome(engine::sdk::SdkOperationOutcome::Failed);
  auto failed = provider_->SetDefaultValues(config_);
  Wait(failed);
  // The provider handles the SDK's failure itself, so callers see a task that succeeded and only
  // the log tells the difference.
  EXPECT_TRUE(failed.IsCompletedSuccessfully());
  EXPECT_TRUE(logger_->Has('E', "Set default config encountered an error."));

  sdk_->SetDefaultsOutcome(engine::sdk::SdkOperationOutcome::Canceled);
  Wait(provider_->SetDefaultValues(config_));
  // A cancellation is logged as information, not as an error.
  EXPECT_TRUE(logger_->Has('I', "Set default config canceled."));
}

TEST_F(RemoteConfigTest, ASuccessfulFetchActivatesRaisesTheEventAndWritesEveryValueBack) {
  config_ = GameDefaults();
  // No scripted value is -1, so a handler that never ran would show.
  int seenInterval = -1;
  std::string seenLevels;
  // Reading inside the handler checks the order: were the event raised before activation, it would
  // see the defaults 25 and "6,15,30".
  auto sub = provider_->OnFetchSuccess().Subscribe([&] {
    seenInterval = provider_->GetValue("ads_interval")->Int();
    seenLevels = provider_->GetValue("rate_levels")->String();
  });
  // Remote values arrive as text and are stored by the type of their default: "40" becomes the
  // float 40 and "false" the int 0.
  StartWith({{"ads_interval", "40"},
             {"rate_levels", "5,10"},
             {"mansion_level", "12"},
             {"time_load_startapp", "9"},
             {"replace_replay", "false"},
             {"free_skin", "3"}});

  EXPECT_EQ(seenInterval, 40) << "the handler sees fetched values at once";
  EXPECT_EQ(seenLevels, "5,10");
  EXPECT_TRUE(logger_->Has('I', "Fetch completed successfully!"));
  EXPECT_TRUE(logger_->Has('I', "Remote data loaded and ready (last fetch time 03/01/2024 12:00:0"));
  // Every listed key, not only the first of each type.
  EXPECT_EQ(Preferences::GetInt("time_load_startapp"), 9);
  EXPECT_EQ(Preferences::GetInt("mansion_level"), 12);
  EXPECT_EQ(Preferences::GetFloat("ads_interval"), 40.0f);
  EXPECT_EQ(Preferences::GetString("rate_levels"), "5,10");
  EXPECT_EQ(Preferences::GetString("free_skin"), "3");
  EXPECT_EQ(Preferences::GetString("current_version"), "0.1.0") << "not fetched: its default stays";
  EXPECT_EQ(Preferences::GetInt("replace_replay"), 0);
  // The write-back lists each key once more.
  EXPECT_EQ(config_->IntIds().size(), 4u);
}

TEST_F(RemoteConfigTest, ARemoteValueThatDoesNotReadAsItsTypeFallsBackToItsDefaultWithAWarning) {
  config_ = GameDefaults();
  StartWith({{"mansion_level", "twenty"},
             {"ads_interval", "fast"},
             {"replace_replay", "maybe"},
             {"time_load_startapp", "99999999999"}});
  // Starts after the fetch, so only the three reads below are counted. The bad time_load_startapp
  // is not read here and adds no warning.
  engine::LogCapture log;
  EXPECT_EQ(provider_->GetValue("mansion_level")->Int(), 24);
  EXPECT_EQ(provider_->GetValue("ads_interval")->Float(), 25.0f);
  EXPECT_TRUE(provider_->GetValue("replace_replay")->Boolean());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"mansion_level\": \"twenty\" is not an integer"));

  struct Case {
    const char* text;
    int asInt;
    float asFloat;
  };
  // An integer out of range is clamped to the nearest limit. "1e300" and "7.5" do not read as an
  // int and give the default 24, while as a float the first is clamped and the second is exact.
  // "30.0" has no fraction and reads as 30.
  const Case cases[] = {
      {"99999999999", std::numeric_limits<int>::max(), 99999999999.0f},
      {"-99999999999", std::numeric_limits<int>::min(), -99999999999.0f},
      {"1e300", 24, std::numeric_limits<float>::max()},
      {"30.0", 30, 30.0f},
      {"7.5", 24, 7.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    sdk_->ScriptFetch(RemoteConfigFetchScript::Values({{"mansion_level", c.text}}));
    Wait(provider_->Fetch());
    EXPECT_EQ(provider_->GetValue("mansion_level")->Int(), c.asInt);
    EXPECT_EQ(provider_->GetValue("mansion_level")->Float(), c.asFloat);
  }
  // The write-back stored the fallback, not the bad text.
  EXPECT_EQ(Preferences::GetInt("mansion_level"), 24);
}

TEST_F(RemoteConfigTest, FailedFetchesAreLoggedByReasonAndNeverRaiseTheSuccessEvent) {
  using R = RemoteConfigFetchScript::Result;
  struct Case {
    R result;
    char endLevel;
    const char* endText;
    char statusLevel;
    const char* statusText;
  };
  // Each fetch logs how its task ended and then the SDK's fetch status, and the two can disagree:
  // the pending row ends successfully without raising the event. The throttle ends one hour after
  // the fixed clock. The cancelled row relies on following the pending one; on a fresh SDK its
  // status line is different, as the next test shows.
  const Case cases[] = {
      {R::Throttled, 'E', "Fetch encountered an error.", 'E', "Fetch throttled until 03/01/2024 13:00:0"},
      {R::Error, 'E', "Fetch encountered an error.", 'E', "Fetch failed for unknown reason"},
      {R::Pending, 'I', "Fetch completed successfully!", 'I', "Latest Fetch call still pending."},
      {R::Canceled, 'I', "Fetch canceled.", 'I', "Latest Fetch call still pending."},
  };
  config_ = GameDefaults();
  Wait(provider_->SetDefaultValues(config_));
  int successes = 0;
  auto sub = provider_->OnFetchSuccess().Subscribe([&] { ++successes; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statusText);
    // Some rows share a text, so a line left from the row before could satisfy the check for this
    // one.
    logger_->lines.clear();
    sdk_->ScriptFetch(RemoteConfigFetchScript::Fails(c.result));
    auto task = provider_->Fetch();
    Wait(task);
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << "failures are swallowed";
    EXPECT_TRUE(logger_->Has(c.endLevel, c.endText));
    EXPECT_TRUE(logger_->Has(c.statusLevel, c.statusText));
  }
  EXPECT_EQ(successes, 0);
  // No failed fetch reached the write-back, so the default is still stored.
  EXPECT_EQ(Preferences::GetInt("mansion_level"), 24);
}

TEST_F(RemoteConfigTest, BeforeAnyFetchHasFailedTheStatusSaysSo) {
  // Nothing was fetched before in this fixture, so the SDK has no earlier failure or pending call
  // to report.
  sdk_->ScriptFetch(RemoteConfigFetchScript::Fails(RemoteConfigFetchScript::Result::Canceled));
  Wait(provider_->Fetch());
  EXPECT_TRUE(logger_->Has('I', "Fetch canceled."));
  EXPECT_TRUE(logger_->Has('I', "The fetch has not yet failed"));
}

TEST_F(RemoteConfigTest, WithoutDefaultsASuccessfulFetchWritesNothingBack) {
  // config_ is null here. The fetched value is readable through the provider, but no list of typed
  // ids exists to write back from.
  StartWith({{"mansion_level", "12"}});
  EXPECT_EQ(provider_->GetValue("mansion_level")->Int(), 12);
  EXPECT_FALSE(Preferences::HasKey("mansion_level"));
}

TEST(NullConfigProviderTest, EveryValueIsEmptyAndTheFetchNeverSucceeds) {
  NullConfigProvider provider;
  int successes = 0;
  auto sub = provider.OnFetchSuccess().Subscribe([&] { ++successes; });
  // Done on return: there is no engine in this test to step the task.
  EXPECT_TRUE(provider.SetDefaultValues(std::make_shared<CachedDefaultConfig>()).IsCompletedSuccessfully());
  EXPECT_TRUE(provider.Fetch().IsCompletedSuccessfully());
  for (const char* key : {"mansion_level", "replace_replay", "free_skin", "anything"}) {
    auto value = provider.GetValue(key);
    EXPECT_EQ(value->Int(), 0);
    EXPECT_EQ(value->Float(), 0.0f);
    EXPECT_EQ(value->String(), "");
    EXPECT_FALSE(value->Boolean());
  }
  EXPECT_EQ(successes, 0);
}
