#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/storage/Storage.h"
#include "support/TempDir.h"

namespace {

using engine::sdk::AdsLoadOutcome;
using engine::sdk::AdsSdkError;
using engine::sdk::AdsSdkFormat;
using engine::sdk::AdsSdkImpression;
using engine::sdk::AdsSdkMode;
using engine::sdk::AdsSdkOptions;
using engine::sdk::AdsSdkPlacement;
using engine::sdk::AdsShowOutcome;
using engine::sdk::SdkJournal;
using engine::sdk::StandInAdsSdk;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Times are in seconds and far enough apart for a test to stop between two of them: a load answers
// after 1, a show ends after 3, a failed rewarded fetch is answered again after 10. The frame
// counts in the tests depend on these values.
AdsSdkOptions TestOptions() {
  AdsSdkOptions options;
  options.loadLatency = 1.0;
  options.showDuration = 3.0;
  options.rewardedRetryDelay = 10.0;
  return options;
}

// A stand-in on a frame loop whose clock moves only with the frames.
class SdkAdsTest : public ::testing::Test {
protected:
  // Subscribes before a test can call Init, so even the first callback lands in seen. Errors add
  // their code to the text, as in "bannerLoadFailed 520", so one string comparison covers both
  // event and code.
  SdkAdsTest() {
    engine::Clock::SetFixed(*engine::Clock::ParseIso8601("2024-01-01T00:00:00Z"));
    sdk.Attach(engine);
    // Every callback the game could see, in the order delivered.
    subs.push_back(sdk.OnSdkInitialized.Subscribe([this] { seen.push_back("sdkInitialized"); }));
    subs.push_back(sdk.OnBannerLoaded.Subscribe([this] { seen.push_back("bannerLoaded"); }));
    subs.push_back(sdk.OnBannerLoadFailed.Subscribe(
        [this](const AdsSdkError& e) { seen.push_back("bannerLoadFailed " + std::to_string(e.code)); }));
    subs.push_back(sdk.OnInterstitialReady.Subscribe([this] { seen.push_back("interstitialReady"); }));
    subs.push_back(sdk.OnInterstitialLoadFailed.Subscribe(
        [this](const AdsSdkError& e) { seen.push_back("interstitialLoadFailed " + std::to_string(e.code)); }));
    subs.push_back(sdk.OnInterstitialShowSucceeded.Subscribe([this] { seen.push_back("interstitialShowSucceeded"); }));
    subs.push_back(sdk.OnInterstitialShowFailed.Subscribe(
        [this](const AdsSdkError& e) { seen.push_back("interstitialShowFailed " + std::to_string(e.code)); }));
    subs.push_back(sdk.OnInterstitialClosed.Subscribe([this] { seen.push_back("interstitialClosed"); }));
    subs.push_back(sdk.OnRewardedVideoAvailabilityChanged.Subscribe(
        [this](bool available) { seen.push_back(available ? "available" : "unavailable"); }));
    subs.push_back(sdk.OnRewardedVideoLoadFailed.Subscribe([this](const std::string&, const AdsSdkError& e) {
      seen.push_back("rewardedLoadFailed " + std::to_string(e.code));
    }));
    subs.push_back(sdk.OnRewardedVideoOpened.Subscribe([this] { seen.push_back("opened"); }));
    subs.push_back(sdk.OnRewardedVideoShowFailed.Subscribe(
        [this](const AdsSdkError& e) { seen.push_back("rewardedShowFailed " + std::to_string(e.code)); }));
    subs.push_back(sdk.OnRewardedVideoClicked.Subscribe([this](const AdsSdkPlacement&) { seen.push_back("clicked"); }));
    subs.push_back(
        sdk.OnRewardedVideoRewarded.Subscribe([this](const AdsSdkPlacement&) { seen.push_back("rewarded"); }));
    subs.push_back(sdk.OnRewardedVideoClosed.Subscribe([this] { seen.push_back("closed"); }));
    // The whole impression is kept beside its text for checks on network and revenue. One without
    // an ad unit reads "impression ?".
    subs.push_back(sdk.OnImpressionSuccess.Subscribe([this](const AdsSdkImpression& i) {
      seen.push_back("impression " + i.adUnit.value_or("?"));
      impressions.push_back(i);
    }));
  }
  // Detaches while the engine is still alive. The fixed clock would otherwise carry over into the
  // next test.
  ~SdkAdsTest() override {
    sdk.Detach();
    engine::Clock::UseSystem();
  }

  // Rounds up to whole frames at 60 a second and adds two, so that a callback due exactly at the
  // end is still inside. Seconds(1.0) runs 62 frames and Seconds(10.0) runs 602.
  void Seconds(double seconds) { engine.RunFrames(static_cast<std::int64_t>(std::ceil(seconds * 60)) + 2); }
  // Hands over the list and leaves it empty, so an expectation on it sees only what came since the
  // last call.
  std::vector<std::string> Take() { return std::exchange(seen, {}); }
  // Init, and the first rewarded video fetched.
  void Started() {
    // Init starts a rewarded fetch by itself, which the 62 frames let finish. Take then drops
    // "sdkInitialized" and "available", so a test starts with an empty list and one video ready.
    sdk.Init("0badc0de");
    Seconds(1.0);
    Take();
  }

  // The order matters: members are destroyed last to first, so the subscriptions go while sdk
  // still exists, and sdk goes before the journal it records into.
  engine::Engine engine;
  SdkJournal journal;
  StandInAdsSdk sdk{TestOptions(), journal};
  std::vector<engine::Subscription> subs;
  std::vector<std::string> seen;
  std::vector<AdsSdkImpression> impressions;
};

TEST_F(SdkAdsTest, CallsReturnAtOnceAndCallbacksComeFromTheFrameLoopAfterTheLatency) {
  sdk.Init("0badc0de");
  sdk.LoadInterstitial();
  EXPECT_THAT(seen, IsEmpty());
  engine.RunFrames(1);
  EXPECT_THAT(Take(), ElementsAre("sdkInitialized"));
  EXPECT_FALSE(sdk.IsInterstitialReady());
  // Now 31 frames in, about half of the 1 s latency, so neither load may have answered.
  engine.RunFrames(30);
  EXPECT_THAT(seen, IsEmpty());
  Seconds(1.0);
  // No call here asks for the rewarded video. Its fetch began with Init, ahead of the interstitial
  // load, and is answered first.
  EXPECT_THAT(Take(), ElementsAre("available", "interstitialReady"));
  EXPECT_TRUE(sdk.IsInterstitialReady());
  EXPECT_TRUE(sdk.IsRewardedVideoAvailable());
}

// The frames of a run decide when a callback comes, not the wall clock or the time of day:
// a headless run without a fixed clock plays the same however slowly its frames go, and a
// paused game still hears from the SDK.
TEST(SdkAdsTimingTest, TheLatencyCountsTheFramesUnscaledTimeWhateverTheClockDoes) {
  const engine::UtcTime stopped = *engine::Clock::ParseIso8601("2024-01-01T00:00:00Z");
  const struct {
    const char* name;
    std::function<void()> set;
  } cases[] = {{"the wall clock", [] { engine::Clock::UseSystem(); }},
               {"a stopped clock", [stopped] { engine::Clock::SetSource([stopped] { return stopped; }); }},
               {"time scale 0", [stopped] {
                  engine::Clock::SetFixed(stopped);
                  engine::Time::SetTimeScale(0);
                }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    SdkJournal journal;
    StandInAdsSdk sdk{TestOptions(), journal};
    sdk.Attach(engine);
    c.set();
    sdk.Init("0badc0de");
    sdk.LoadInterstitial();
    int frames = 0;
    // The limit is twice the expected count, so an ad that fails to get ready breaks the check
    // below instead of looping for ever.
    while (!sdk.IsInterstitialReady() && frames < 120) {
      engine.RunFrames(1);
      ++frames;
    }
    // Not fatal, so the detach and the resets below still run when it fails, and the next case
    // starts from the normal clock and scale.
    EXPECT_EQ(frames, 60) << "1 s at 60 frames a second";
    sdk.Detach();
    engine::Clock::UseSystem();
    engine::Time::SetTimeScale(1);
  }
}

TEST_F(SdkAdsTest, TheJournalHoldsCallsAndCallbacksInOrderAndNeverTheKey) {
  sdk.Init("0badc0de");
  sdk.ShouldTrackNetworkState(true);
  sdk.LoadBanner(engine::sdk::AdsSdkBannerSize::BANNER, engine::sdk::AdsSdkBannerPosition::Bottom);
  Seconds(1.0);
  sdk.DisplayBanner();
  engine.RunFrames(1);
  // Calls are recorded when made and callbacks when delivered, so three calls stand before the
  // first callback.
  EXPECT_THAT(journal.Names("ads"),
              ElementsAre("init", "shouldTrackNetworkState", "loadBanner", "sdkInitialized",
                          "rewardedVideoAvailabilityChanged", "bannerLoaded", "displayBanner", "impressionSuccess"));
  // Entry 2 is the loadBanner call: the size is journaled by name, the position as its number.
  EXPECT_EQ(journal.Entries()[2].payload["size"], "BANNER");
  EXPECT_EQ(journal.Entries()[2].payload["position"], 2);
  for (const auto& entry : journal.Entries()) {
    EXPECT_EQ(SdkJournal::ToJsonLine(entry).find("0badc0de"), std::string::npos) << entry.name;
  }
}

TEST_F(SdkAdsTest, ABannerPaysAnImpressionOncePerLoadWhileItIsShown) {
  Started();
  sdk.LoadBanner(engine::sdk::AdsSdkBannerSize::BANNER, engine::sdk::AdsSdkBannerPosition::Bottom);
  Seconds(1.0);
  EXPECT_THAT(Take(), ElementsAre("bannerLoaded"));
  // Shown, hidden and shown again before a frame runs: the load has one impression to give, and
  // the second display must not add another.
  sdk.DisplayBanner();
  sdk.HideBanner();
  sdk.DisplayBanner();
  engine.RunFrames(2);
  EXPECT_THAT(Take(), ElementsAre("impression banner"));
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0].adNetwork, "StandIn");
  EXPECT_TRUE(impressions[0].revenue.has_value());
}

TEST_F(SdkAdsTest, OfflineEveryLoadFailsAndTheSdkKeepsTryingItsOwnVideoFetch) {
  sdk.SetMode(AdsSdkMode::Offline);
  sdk.Init("0badc0de");
  sdk.LoadBanner(engine::sdk::AdsSdkBannerSize::BANNER, engine::sdk::AdsSdkBannerPosition::Bottom);
  sdk.LoadInterstitial();
  Seconds(1.0);
  EXPECT_THAT(Take(), ElementsAre("sdkInitialized", "rewardedLoadFailed 520", "bannerLoadFailed 520",
                                  "interstitialLoadFailed 520"));
  EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
  // Answers to the SDK's own fetch lie 10 s apart, with no load latency on top. They come near
  // frames 60 and 660 and the windows end at 62 and 664, so each holds one; with 11 s between them
  // the second would fall outside.
  Seconds(10.0);
  EXPECT_THAT(Take(), ElementsAre("rewardedLoadFailed 520"));

  // The retry already waiting picks up the new mode, so a video arrives without another call.
  sdk.SetMode(AdsSdkMode::Fill);
  Seconds(10.0);
  EXPECT_THAT(Take(), ElementsAre("available"));
}

TEST_F(SdkAdsTest, AHeadlessRewardedVideoOpensThenRewardsAndClosesAfterTheShowTime) {
  Started();
  ASSERT_TRUE(sdk.IsRewardedVideoAvailable());
  sdk.ShowRewardedVideo();
  EXPECT_THAT(seen, IsEmpty());
  engine.RunFrames(1);
  EXPECT_THAT(Take(), ElementsAre("unavailable", "opened", "impression rewarded_video"));
  EXPECT_EQ(sdk.Showing(), AdsSdkFormat::RewardedVideo);
  EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
  Seconds(3.0);
  EXPECT_THAT(Take(), ElementsAre("rewarded", "closed"));
  EXPECT_FALSE(sdk.Showing());
  // The next fetch starts only when the show is over. Started at the opening, its 1 s would have
  // ended within the 3 s show, and "available" would stand in the list above.
  Seconds(1.0);
  EXPECT_THAT(Take(), ElementsAre("available"));
}

TEST_F(SdkAdsTest, AHeadlessInterstitialSucceedsThenClosesAfterTheShowTime) {
  Started();
  sdk.LoadInterstitial();
  Seconds(1.0);
  Take();
  sdk.ShowInterstitial();
  engine.RunFrames(1);
  EXPECT_THAT(Take(), ElementsAre("interstitialShowSucceeded", "impression interstitial"));
  EXPECT_FALSE(sdk.IsInterstitialReady());
  Seconds(3.0);
  EXPECT_THAT(Take(), ElementsAre("interstitialClosed"));
}

// One rewarded show: arrange prepares an SDK that is already started, and expected is the complete
// sequence of callbacks that must follow.
struct ShowCase {
  const char* name;
  std::function<void(StandInAdsSdk&)> arrange;
  std::vector<std::string> expected; // from the show to the end
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShowCase. Without it a failure would print the raw bytes of the object.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class SdkAdsShowTest : public SdkAdsTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(SdkAdsShowTest, ARewardedShowEndsAsArranged) {
  Started();
  GetParam().arrange(sdk);
  sdk.ShowRewardedVideo();
  // 182 frames cover the 3 s show but end before the next video can be fetched, so "available"
  // belongs in none of the expected lists.
  Seconds(3.0);
  EXPECT_EQ(Take(), GetParam().expected);
}

// Exact sequences, so an extra callback fails as much as a missing one. A skipped show closes
// without a reward. A scripted failure leaves the video in place, hence no "unavailable" there.
const ShowCase kShowCases[] = {
    {"Skipped",
     [](StandInAdsSdk& s) { s.ScriptShow(AdsSdkFormat::RewardedVideo, AdsShowOutcome::Skip()); },
     {"unavailable", "opened", "impression rewarded_video", "closed"}},
    {"Clicked",
     [](StandInAdsSdk& s) {
       auto outcome = AdsShowOutcome::Complete();
       outcome.click = true;
       s.ScriptShow(AdsSdkFormat::RewardedVideo, outcome);
     },
     {"unavailable", "opened", "impression rewarded_video", "clicked", "rewarded", "closed"}},
    {"RewardAfterClose",
     [](StandInAdsSdk& s) {
       auto outcome = AdsShowOutcome::Complete();
       outcome.rewardAfterClose = true;
       s.ScriptShow(AdsSdkFormat::RewardedVideo, outcome);
     },
     {"unavailable", "opened", "impression rewarded_video", "closed", "rewarded"}},
    {"ScriptedFailure",
     [](StandInAdsSdk& s) { s.ScriptShow(AdsSdkFormat::RewardedVideo, AdsShowOutcome::Fail(1022, "busy")); },
     {"rewardedShowFailed 1022"}},
    {"WhileAnotherShows",
     [](StandInAdsSdk& s) {
       // The show made by the test body then comes second and fails with 1022, while this one runs
       // on to its reward and close.
       s.ShowRewardedVideo(); // takes the one video there is
     },
     {"unavailable", "opened", "impression rewarded_video", "rewardedShowFailed 1022", "rewarded", "closed"}},
};

// Each name becomes part of a test name, so names in the table must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, SdkAdsShowTest, ::testing::ValuesIn(kShowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkAdsTest, ShowingWithNothingLoadedFailsWithNoFill) {
  Started();
  // Started fetches a rewarded video but no interstitial, so there is none to show. The answer
  // comes on the first frame, without the load latency.
  sdk.ShowInterstitial();
  engine.RunFrames(1);
  EXPECT_THAT(Take(), ElementsAre("interstitialShowFailed 509"));
}

TEST_F(SdkAdsTest, ScriptedLoadsComeFirstThenTheMode) {
  Started();
  // A scripted outcome serves one load: the first takes it and fails with 1037, the second finds
  // the script used up and is filled by the mode.
  sdk.ScriptLoad(AdsSdkFormat::Interstitial, AdsLoadOutcome::Fail(1037, "busy"));
  sdk.LoadInterstitial();
  Seconds(1.0);
  sdk.LoadInterstitial();
  Seconds(1.0);
  EXPECT_THAT(Take(), ElementsAre("interstitialLoadFailed 1037", "interstitialReady"));
}

TEST_F(SdkAdsTest, ALoadUnderWayAnswersForASecondOne) {
  Started();
  sdk.LoadInterstitial();
  sdk.LoadInterstitial();
  Seconds(1.0);
  EXPECT_THAT(Take(), ElementsAre("interstitialReady"));
  const auto calls = journal.Names("ads", SdkJournal::Call);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "loadInterstitial"), 2);
}

TEST_F(SdkAdsTest, LoadsBeforeInitFail) {
  sdk.LoadInterstitial();
  engine.RunFrames(1);
  EXPECT_THAT(Take(), ElementsAre("interstitialLoadFailed 508"));
}

TEST_F(SdkAdsTest, HandlersThatCallTheSdkAgainGetTheirAnswerOnALaterFrame) {
  Started();
  int loads = 0;
  // Asks again from inside its own failure callback and stops at the third. With no latency,
  // answers given within the same frame would reach 3 at once; here one frame gives 1 and two more
  // give 3.
  auto again = sdk.OnInterstitialLoadFailed.Subscribe([&](const AdsSdkError&) {
    if (++loads < 3) sdk.LoadInterstitial();
  });
  sdk.SetLoadLatency(0);
  sdk.SetMode(AdsSdkMode::Offline);
  sdk.LoadInterstitial();
  engine.RunFrames(1);
  EXPECT_EQ(loads, 1);
  engine.RunFrames(2);
  EXPECT_EQ(loads, 3);
}

TEST_F(SdkAdsTest, AScriptFileSetsTheModeTimesAndOutcomes) {
  testsupport::TempDir dir{"kelvra-sdkads"};
  const auto path = dir.Path() / "ads.json";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before it is read.
  std::ofstream(path) << R"({"mode": "offline", "loadLatency": 0.5, "showDuration": 2, "revenue": null,
      "loads": {"interstitial": ["fill", {"result": "fail", "code": 510, "description": "server"}]},
      "shows": {"rewardedVideo": ["skip"]}})";
  ASSERT_TRUE(sdk.LoadScriptFile(path));
  EXPECT_EQ(sdk.Mode(), AdsSdkMode::Offline);
  EXPECT_EQ(sdk.Options().loadLatency, 0.5);
  EXPECT_EQ(sdk.Options().showDuration, 2.0);
  EXPECT_FALSE(sdk.Options().revenue.has_value());

  sdk.Init("0badc0de");
  sdk.LoadInterstitial();
  Seconds(0.5);
  sdk.LoadInterstitial();
  Seconds(0.5);
  // Both scripted loads are used up by now: the first filled despite the offline mode, the second
  // failed with its own 510. This third one falls back to the mode and gets 520, as the unscripted
  // rewarded fetch did.
  sdk.LoadInterstitial();
  Seconds(0.5);
  EXPECT_THAT(Take(), ElementsAre("sdkInitialized", "rewardedLoadFailed 520", "interstitialReady",
                                  "interstitialLoadFailed 510", "interstitialLoadFailed 520"));
}

struct BadScript {
  const char* name;
  const char* json;
  const char* complaint;
};
void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }

class SdkAdsBadScriptTest : public SdkAdsTest, public ::testing::WithParamInterface<BadScript> {};

// Checks the refusal twice: the options must still hold the fixture's values, and a load must play
// out as if no script had been given.
TEST_P(SdkAdsBadScriptTest, IsRefusedWholeWithAClearError) {
  engine::LogCapture log;
  const auto json = nlohmann::json::parse(GetParam().json);
  EXPECT_FALSE(sdk.ApplyScript(json, "test.json"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "test.json"));
  EXPECT_TRUE(log.Contains(GetParam().complaint));
  EXPECT_EQ(sdk.Mode(), AdsSdkMode::Fill);
  EXPECT_EQ(sdk.Options().loadLatency, 1.0);
  sdk.Init("0badc0de");
  sdk.LoadInterstitial();
  Seconds(1.0);
  EXPECT_THAT(Take(), ElementsAre("sdkInitialized", "available", "interstitialReady"));
}

// Several entries pair a valid setting with the bad one, such as mode "offline" beside a latency
// of -1. Applied piece by piece, the valid half would stick and break the checks on mode and
// latency.
const BadScript kBadScripts[] = {
    {"NotAnObject", R"([1, 2])", "JSON object"},
    {"UnknownMode", R"({"mode": "flaky", "loadLatency": 5})", "\"mode\""},
    {"NegativeLatency", R"({"mode": "offline", "loadLatency": -1})", "loadLatency"},
    {"LoadsOfAnUnknownFormat", R"({"loads": {"video": ["fill"]}})", "no format \"video\""},
    {"ShowsOfABanner", R"({"shows": {"banner": ["complete"]}})", "no format \"banner\""},
    {"UnknownResult", R"({"loads": {"interstitial": ["fill", "maybe"]}, "mode": "offline"})", "maybe"},
    {"CodeIsNoInteger", R"({"loads": {"banner": [{"result": "fail", "code": "509"}]}})", "\"code\""},
    {"ClickIsNoBool", R"({"shows": {"rewardedVideo": [{"result": "complete", "click": 1}]}})", "\"click\""},
    {"RewardAfterCloseIsNoBool", R"({"shows": {"rewardedVideo": [{"result": "complete", "rewardAfterClose": "yes"}]}})",
     "\"rewardAfterClose\""},
};

INSTANTIATE_TEST_SUITE_P(Scripts, SdkAdsBadScriptTest, ::testing::ValuesIn(kBadScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkAdsTest, AMissingOrBrokenScriptFileIsALoggedError) {
  testsupport::TempDir dir{"kelvra-sdkads"};
  engine::LogCapture log;
  EXPECT_FALSE(sdk.LoadScriptFile(dir.Path() / "absent.json"));
  std::ofstream(dir.Path() / "broken.json") << "{\"mode\": ";
  EXPECT_FALSE(sdk.LoadScriptFile(dir.Path() / "broken.json"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

struct ModeSetting {
  const char* text;
  AdsSdkMode mode;
};

TEST(SdkAdsModeTest, TheModeComesFromTheEnvironmentAndDefaultsToFill) {
  const ModeSetting cases[] = {
      {"offline", AdsSdkMode::Offline}, {"FILL", AdsSdkMode::Fill}, {"sometimes", AdsSdkMode::Fill}};
  testsupport::TempDir dir{"kelvra-sdkads"};
  engine::Storage::SetDataDir(dir.Path());
  // Counts on the variable not being set when the test starts; the fresh data folder holds no
  // settings file yet.
  EXPECT_EQ(StandInAdsSdk::ModeFromSettings(), AdsSdkMode::Fill);
  for (const auto& c : cases) {
    ::setenv(std::string(StandInAdsSdk::ModeVariable).c_str(), c.text, 1);
    engine::LogCapture log;
    EXPECT_EQ(StandInAdsSdk::ModeFromSettings(), c.mode) << c.text;
  }
  ::unsetenv(std::string(StandInAdsSdk::ModeVariable).c_str());
  // Written only once the variable is cleared, so the offline mode can come from nowhere but this
  // file.
  std::ofstream(dir.Path() / "settings.json") << R"({"adsMode": "offline"})";
  EXPECT_EQ(StandInAdsSdk::ModeFromSettings(), AdsSdkMode::Offline);
  engine::Storage::SetDataDir({});
}

TEST(SdkAdsSettingsTest, ARunsStandInTakesTheModeThenTheScriptOfTheDataFolder) {
  testsupport::TempDir dir{"kelvra-sdkads"};
  engine::Storage::SetDataDir(dir.Path());
  std::ofstream(dir.Path() / "settings.json") << R"({"adsMode": "offline"})";
  EXPECT_EQ(StandInAdsSdk::CreateFromSettings(engine::sdk::AdsPresentation::Headless)->Mode(), AdsSdkMode::Offline);
  // The path follows the data folder, so it is asked for after SetDataDir. The script's "fill" is
  // applied after the "offline" of the settings and wins.
  std::ofstream(StandInAdsSdk::DefaultScriptPath()) << R"({"mode": "fill", "showDuration": 7})";
  auto sdk = StandInAdsSdk::CreateFromSettings(engine::sdk::AdsPresentation::Overlay);
  EXPECT_EQ(sdk->Mode(), AdsSdkMode::Fill);
  EXPECT_EQ(sdk->Options().showDuration, 7.0);
  EXPECT_EQ(sdk->Options().presentation, engine::sdk::AdsPresentation::Overlay);
  engine::Storage::SetDataDir({});
}

} // namespace
