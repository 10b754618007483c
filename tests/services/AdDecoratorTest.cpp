#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"
#include "services/ads/AdChains.h"
#include "services/ads/AdPlacementId.h"
#include "services/ads/ExponentialCooldown.h"
#include "services/ads/IronSourceAdapter.h"
#include "services/ads/IronSourceBanner.h"
#include "services/ads/IronSourceInterstitial.h"
#include "services/ads/IronSourceRewardVideo.h"
#include "services/ads/TrackedBanner.h"
#include "services/ads/TrackedInterstitial.h"
#include "services/ads/TrackedRewardVideo.h"
#include "services/analytics/FirebaseTrackingProvider.h"
#include "services/analytics/ReflectionTracker.h"
#include "support/ProcessState.h"

namespace {

using engine::sdk::AdsLoadOutcome;
using engine::sdk::AdsSdkFormat;
using engine::sdk::AdsSdkMode;
using engine::sdk::AdsSdkOptions;
using engine::sdk::SdkJournal;
using engine::sdk::SdkJournalEntry;
using engine::sdk::StandInAdsSdk;
using engine::sdk::StandInAnalyticsSdk;
using namespace services;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// Records the strategy's calls in the shared journal, so their order against the game's
// listeners and the analytics can be read in one place.
class RecordingStrategy final : public IRequestStrategy {
public:
  // Starts no wait and asks for no retry, so tests that use it see only the loads that they, the
  // SDK or a close or failed show bring about. The journal is held by reference and must outlive
  // the strategy.
  explicit RecordingStrategy(SdkJournal& journal) : journal_(journal) {}
  void Request() override { journal_.RecordCall("strategy", "Request"); }
  void MarkSuccess() override { journal_.RecordCall("strategy", "MarkSuccess"); }

private:
  SdkJournal& journal_;
};

// Counts the loads that get past the auto-request layer, whoever asked for them.
class CountingInterstitial final : public InterstitialDecorator {
public:
  using InterstitialDecorator::InterstitialDecorator;
  void Load() override {
    // Counted before the call is passed on, so the number holds attempts, whatever becomes of
    // them.
    ++loads;
    InterstitialDecorator::Load();
  }
  int loads = 0;
};

class CountingRewardVideo final : public RewardVideoDecorator {
public:
  using RewardVideoDecorator::RewardVideoDecorator;
  void Load() override {
    ++loads;
    RewardVideoDecorator::Load();
  }
  int loads = 0;
};

AdsSdkOptions Options() {
  AdsSdkOptions options;
  // The tests step by these lengths: half a second brings a load's result, and a full second
  // brings the close of a shown ad.
  options.loadLatency = 0.5;
  options.showDuration = 1.0;
  options.rewardedRetryDelay = 0;
  return options;
}

// The game's ad set-up: SDK and analytics stand-ins sharing one journal, the facade, and
// the chains built in the SDK's initialization callback.
class AdChainTest : public ::testing::Test {
protected:
  AdChainTest() {
    engine::Clock::SetFixed(*engine::Clock::ParseIso8601("2024-01-01T00:00:00Z"));
    ads->Attach(engine);
  }
  // The destructor body runs before the members are destroyed, so the SDK is detached while the
  // engine is still alive.
  ~AdChainTest() override { ads->Detach(); }

  void Start(std::shared_ptr<IRequestStrategy> adStrategy, std::shared_ptr<IRequestStrategy> bannerStrategy) {
    // Captures the strategy parameters by reference, so the callback has to run before
    // `Initialize` returns. Tests rely on the same thing when they use the facade's formats right
    // after starting, without a frame in between.
    facade.Initialize([&](bool) {
      chains = AdChains::Build(ads, tracker, adStrategy, bannerStrategy);
      chains.InstallInto(facade);
    });
  }
  void StartRecording() {
    // Two separate objects, so that the banner's strategy differs from the one the other formats
    // share. Both write the same journal entries, so a trace does not tell them apart.
    Start(std::make_shared<RecordingStrategy>(journal), std::make_shared<RecordingStrategy>(journal));
  }
  void StartWithCooldowns() {
    Start(std::make_shared<ExponentialCooldown>(999, 2), std::make_shared<ExponentialCooldown>(999, 2));
  }
  // The game's chains over one shared cooldown, with counters under the interstitial's and
  // the video's auto-request layers (the SDK never sees a video load).
  void StartCounting() {
    facade.Initialize([&](bool) {
      shared = std::make_shared<ExponentialCooldown>(999, 2);
      // The built set supplies the banner's chain; the other two are replaced below by chains with
      // a counter between the auto-request and tracked layers. The replacement has to come before
      // the install, which hands the chains to the facade.
      chains = AdChains::Build(ads, tracker, shared, shared);
      auto interstitial = std::make_shared<CountingInterstitial>(
          std::make_shared<TrackedInterstitial>(tracker, std::make_shared<IronSourceInterstitial>(ads)));
      auto video = std::make_shared<CountingRewardVideo>(
          std::make_shared<TrackedRewardVideo>(tracker, std::make_shared<IronSourceRewardVideo>(ads)));
      // These point into objects owned by the chains, so they stay valid only while the counting
      // layers live.
      interstitialLoads = &interstitial->loads;
      videoLoads = &video->loads;
      chains.interstitial = std::make_shared<AutoRequestInterstitial>(shared, interstitial);
      chains.rewardVideo = std::make_shared<AutoRequestRewardVideo>(shared, video);
      chains.InstallInto(facade);
    });
  }
  long Calls(std::string_view name) const {
    const auto calls = journal.Names("ads", SdkJournal::Call);
    return std::count(calls.begin(), calls.end(), name);
  }
  // The three extra frames carry the run past an event due right at the end: 0.5 s becomes 33
  // frames. They add up over several calls, at 0.05 s each.
  void Seconds(double s) { engine.RunFrames(static_cast<std::int64_t>(s * 60) + 3); }
  // "sdk:name" of every entry after `since`, leaving out the SDK's queries.
  std::vector<std::string> Trace(std::uint64_t since) const {
    std::vector<std::string> out;
    for (const auto& e : journal.Since(since)) {
      // Goes by the name's first two letters, so an event whose name started with "is" would be
      // left out as well.
      if (e.name.starts_with("is")) continue;
      std::string line = e.sdk + ":" + e.name;
      if (e.name == "logEvent") line += " " + e.payload["name"].get<std::string>();
      out.push_back(line);
    }
    return out;
  }
  // The parameters of the analytics events after `since`.
  std::vector<engine::sdk::IAnalyticsSdk::Parameters> Logged(std::size_t from = 0) const {
    // `from` is an index into the list of logged events, not a journal sequence number like the
    // one `Trace` takes.
    std::vector<engine::sdk::IAnalyticsSdk::Parameters> out;
    for (std::size_t i = from; i < analytics->Events().size(); ++i)
      out.push_back(analytics->Events()[i].parameters);
    return out;
  }
  void GameMark(std::string_view what) { journal.RecordCall("game", what); }

  engine::Engine engine;
  // Declared before the SDKs, the strategies and the chains, so it is destroyed after them and
  // their references to it stay good.
  SdkJournal journal;
  std::shared_ptr<StandInAdsSdk> ads = std::make_shared<StandInAdsSdk>(Options(), journal);
  std::shared_ptr<StandInAnalyticsSdk> analytics = std::make_shared<StandInAnalyticsSdk>(journal);
  std::shared_ptr<IAnalyticTracker> tracker =
      std::make_shared<ReflectionTracker>(std::make_shared<FirebaseTrackingProvider>(analytics));
  IronSourceAdapter facade{ads, "0a1b2c3d"};
  AdChains chains;
  std::shared_ptr<ExponentialCooldown> shared;
  const int* interstitialLoads = nullptr;
  const int* videoLoads = nullptr;
  testsupport::ProcessState state_;
};

using Status = std::vector<std::pair<std::string, std::string>>;
// An unknown placement (an empty text) sends no position at all.
Status AdStatus(const char* action, const char* position, const char* result, const char* internet) {
  // The order of the pairs matters, because the lists are compared element by element: five pairs
  // with a position, four without.
  Status status{{"eventName", "ad_status"}, {"action_name", action}};
  if (*position) status.emplace_back("status_Ad_position", position);
  status.emplace_back("status_result", result);
  status.emplace_back("status_internet", internet);
  return status;
}

TEST_F(AdChainTest, EachFormatIsAutoRequestOverTrackedOverTheMediationAdapter) {
  StartRecording();
  // Peels the chain from the outside in. A cast to the wrong type gives null, so the fatal checks
  // come before the next layer is reached through these pointers.
  auto* banner = dynamic_cast<AutoRequestBanner*>(&facade.Banner());
  auto* interstitial = dynamic_cast<AutoRequestInterstitial*>(&facade.Interstitial());
  auto* video = dynamic_cast<AutoRequestRewardVideo*>(&facade.RewardVideo());
  ASSERT_TRUE(banner && interstitial && video);
  auto* trackedBanner = dynamic_cast<TrackedBanner*>(&banner->Adapter());
  auto* trackedInterstitial = dynamic_cast<TrackedInterstitial*>(&interstitial->Adapter());
  auto* trackedVideo = dynamic_cast<TrackedRewardVideo*>(&video->Adapter());
  ASSERT_TRUE(trackedBanner && trackedInterstitial && trackedVideo);
  EXPECT_TRUE(dynamic_cast<IronSourceBanner*>(&trackedBanner->Adapter()));
  EXPECT_TRUE(dynamic_cast<IronSourceInterstitial*>(&trackedInterstitial->Adapter()));
  EXPECT_TRUE(dynamic_cast<IronSourceRewardVideo*>(&trackedVideo->Adapter()));
  // The interstitial and the video share their strategy; the banner has its own.
  EXPECT_EQ(&interstitial->RequestStrategy(), &video->RequestStrategy());
  EXPECT_NE(&banner->RequestStrategy(), &interstitial->RequestStrategy());
}

TEST_F(AdChainTest, AShowSuccessReachesTheGameBeforeItIsLogged) {
  StartRecording();
  auto listener = facade.Interstitial().OnShowSucceeded.Subscribe([&](const AdPlacement&) { GameMark("shown"); });
  facade.Interstitial().Load();
  Seconds(0.5);
  // Taken after the load has finished, so the trace holds only what the show causes.
  const auto since = journal.LastSequence();
  facade.Interstitial().Show(AdPlacement(std::string(AdPlacementId::ForceLevelComplete)));
  engine.RunFrames(1);
  EXPECT_THAT(Trace(since), ElementsAre("ads:showInterstitial", "ads:interstitialOpened",
                                        "ads:interstitialShowSucceeded", "game:shown", "analytics:logEvent ad_status",
                                        "ads:impressionSuccess", "analytics:logEvent ad_impression"));
  // The status comes first because the impression event follows it; the load before the show
  // logged nothing.
  EXPECT_EQ(Logged().front(), AdStatus("_force_ads", "ForceLevelComplete", "_succeed", "_yes"));
}

TEST_F(AdChainTest, AClosedInterstitialRunsTheGamesHandlerThenTheReloadAndLogsNothing) {
  StartRecording();
  auto listener = facade.Interstitial().OnClosed.Subscribe([&] { GameMark("closed"); });
  facade.Interstitial().Load();
  Seconds(0.5);
  facade.Interstitial().Show(AdPlacement("ForceLevelComplete"));
  engine.RunFrames(1);
  const auto since = journal.LastSequence();
  // Just past the 1 s show. The reload it sets off needs another 0.5 s, so its result is not in
  // the trace yet.
  Seconds(1.0);
  EXPECT_THAT(Trace(since), ElementsAre("ads:interstitialClosed", "game:closed", "ads:loadInterstitial"));
}

struct ReloadCase {
  const char* name;
  AdsSdkFormat format;
  bool showFails;
  bool listenerLoads; // a listener of the close or failure loads by itself
};
// Google Test finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

class AdReloadTest : public AdChainTest, public ::testing::WithParamInterface<ReloadCase> {};

// A second load would come back as a failure that counts against the shared back-off.
TEST_P(AdReloadTest, ACloseOrAFailedShowAsksForOneLoad) {
  const auto& c = GetParam();
  StartCounting();
  const bool video = c.format == AdsSdkFormat::RewardedVideo;
  std::vector<engine::Subscription> listeners;
  // Plays a game that reloads by itself. It loads the format under test, and with the flag off it
  // does nothing, which leaves the load to the chain.
  const auto loadAgain = [&] {
    if (!c.listenerLoads) return;
    if (video) {
      facade.RewardVideo().Load();
    } else {
      facade.Interstitial().Load();
    }
  };
  listeners.push_back(facade.Interstitial().OnClosed.Subscribe(loadAgain));
  listeners.push_back(facade.Interstitial().OnShowFailed.Subscribe([&](const AdError&) { loadAgain(); }));
  listeners.push_back(facade.RewardVideo().OnVideoClosed.Subscribe(loadAgain));
  listeners.push_back(facade.RewardVideo().OnShowFailed.Subscribe([&](const AdError&) { loadAgain(); }));
  // Only the interstitial needs asking for; the SDK fetches the first video on its own.
  facade.Interstitial().Load();
  Seconds(0.5);
  ASSERT_TRUE(video ? facade.RewardVideo().IsReady() : facade.Interstitial().IsReady());
  if (c.showFails) ads->ScriptShow(c.format, engine::sdk::AdsShowOutcome::Fail(509, "no fill"));
  // Read after the first load, so the difference at the end covers only what follows the show.
  const int before = video ? *videoLoads : *interstitialLoads;
  if (video) {
    facade.RewardVideo().Show(RewardData("hint", AdPlacement("HintLevel")));
  } else {
    facade.Interstitial().Show(AdPlacement("ForceLevelComplete"));
  }
  Seconds(1.5);
  // When the listener loads too, its request and the chain's own must come to one load between
  // them, not two.
  EXPECT_EQ((video ? *videoLoads : *interstitialLoads) - before, 1);
}

// All eight combinations of two formats, close or failed show, and a listener that loads or does
// not.
const ReloadCase kReloads[] = {
    {"InterstitialClosed", AdsSdkFormat::Interstitial, false, false},
    {"InterstitialClosedAndTheGameLoads", AdsSdkFormat::Interstitial, false, true},
    {"InterstitialShowFailed", AdsSdkFormat::Interstitial, true, false},
    {"InterstitialShowFailedAndTheGameLoads", AdsSdkFormat::Interstitial, true, true},
    {"VideoClosed", AdsSdkFormat::RewardedVideo, false, false},
    {"VideoClosedAndTheGameLoads", AdsSdkFormat::RewardedVideo, false, true},
    {"VideoShowFailed", AdsSdkFormat::RewardedVideo, true, false},
    {"VideoShowFailedAndTheGameLoads", AdsSdkFormat::RewardedVideo, true, true},
};

INSTANTIATE_TEST_SUITE_P(Reloads, AdReloadTest, ::testing::ValuesIn(kReloads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdChainTest, ALoadFailureReachesTheGameThenTheStrategyThenTheAnalytics) {
  StartRecording();
  ads->SetMode(AdsSdkMode::Offline);
  auto listener = facade.Interstitial().OnLoadFailed.Subscribe([&](const AdError&) { GameMark("failed"); });
  facade.Interstitial().Load();
  // Taken after the load call, so the trace begins with the SDK's events. The video's failure
  // comes first because the SDK fetches a video by itself, and it passes through the same steps as
  // the interstitial's.
  const auto since = journal.LastSequence();
  Seconds(0.5);
  EXPECT_THAT(Trace(since), ElementsAre("ads:sdkInitialized", "ads:rewardedVideoLoadFailed", "strategy:Request",
                                        "analytics:logEvent ad_status", "ads:interstitialLoadFailed", "game:failed",
                                        "strategy:Request", "analytics:logEvent ad_status"));
}

TEST_F(AdChainTest, LoadSuccessesMarkTheStrategyAndAreNotLogged) {
  StartRecording();
  facade.Interstitial().Load();
  facade.Banner().Load(AdPlacement("Banner"), BannerSize::Standard, BannerPosition::Bottom);
  const auto since = journal.LastSequence();
  Seconds(0.5);
  EXPECT_THAT(Trace(since), ElementsAre("ads:sdkInitialized", "ads:rewardedVideoAvailabilityChanged",
                                        "strategy:MarkSuccess", "ads:interstitialReady", "strategy:MarkSuccess",
                                        "ads:bannerLoaded", "strategy:MarkSuccess", "analytics:logEvent ad_status"));
  // Only the banner's load is logged; it passes its placement along with the load. The video's and
  // the interstitial's successes reach the strategy but not the analytics.
  EXPECT_THAT(Logged(), ElementsAre(AdStatus("_banner", "Banner", "_succeed", "_yes")));
}

struct FailureCase {
  const char* name;
  AdsSdkFormat format;
  int sdkCode;
  Status expected;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AdTrackedFailureTest : public AdChainTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AdTrackedFailureTest, IsLoggedWithItsPlacementAndTheInternetGuess) {
  StartRecording();
  const auto& c = GetParam();
  // A video case needs no load call below, because the SDK's own first fetch takes the scripted
  // outcome.
  ads->ScriptLoad(c.format, AdsLoadOutcome::Fail(c.sdkCode, "sdk"));
  if (c.format == AdsSdkFormat::Interstitial) facade.Interstitial().Load();
  if (c.format == AdsSdkFormat::Banner) facade.Banner().Load(AdPlacement("Banner"), BannerSize::Standard, {});
  Seconds(0.5);
  // Matches exactly one event: a video that loads well alongside the failing format logs nothing.
  EXPECT_THAT(Logged(), ElementsAre(c.expected));
}

// The guess depends on the code: 524, 1037 and 1022 count as online, the others as offline,
// including the unknown 999. Only the banner rows carry a position, since the other two formats
// load without a placement.
const FailureCase kFailures[] = {
    {"BannerOffline", AdsSdkFormat::Banner, 520, AdStatus("_banner", "Banner", "_fail", "_no")},
    {"BannerCapped", AdsSdkFormat::Banner, 524, AdStatus("_banner", "Banner", "_fail", "_yes")},
    {"InterstitialNoFill", AdsSdkFormat::Interstitial, 509, AdStatus("_force_ads", "", "_fail", "_no")},
    {"InterstitialUnknownCode", AdsSdkFormat::Interstitial, 999, AdStatus("_force_ads", "", "_fail", "_no")},
    {"InterstitialBusy", AdsSdkFormat::Interstitial, 1037, AdStatus("_force_ads", "", "_fail", "_yes")},
    {"VideoServer", AdsSdkFormat::RewardedVideo, 510, AdStatus("_ads_reward", "", "_fail", "_no")},
    {"VideoShowingElsewhere", AdsSdkFormat::RewardedVideo, 1022, AdStatus("_ads_reward", "", "_fail", "_yes")},
};

INSTANTIATE_TEST_SUITE_P(Failures, AdTrackedFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdChainTest, AVideoRewardIsLoggedWithTheRequestsPlacementAndItsImpressionInFull) {
  StartRecording();
  std::vector<RewardData> rewards;
  auto listener = facade.RewardVideo().OnRewarded.Subscribe([&](const RewardData& r) { rewards.push_back(r); });
  Seconds(0.5);
  ASSERT_TRUE(facade.RewardVideo().IsReady());
  facade.RewardVideo().Show(RewardData("daily", AdPlacement(std::string(AdPlacementId::DailyGift))));
  Seconds(1.0);
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].RewardId(), "daily");
  // For a video the impression is logged before the reward's status, the reverse of the
  // interstitial's order. Loading and closing add no event, or the match on two would fail.
  EXPECT_THAT(Logged(), ElementsAre(ElementsAre(Pair("eventName", "ad_impression"), Pair("ad_platform", "IronSource"),
                                                Pair("ad_source", "StandIn"), Pair("ad_unit_name", "rewarded_video"),
                                                Pair("ad_format", "RewardedVideo"), Pair("currency", "USD"),
                                                Pair("value", "0.0015")),
                                    AdStatus("_ads_reward", "DailyGift", "_succeed", "_yes")));
}

TEST_F(AdChainTest, AVideoShowFailureReportsNoInternetAndLoadsAgainAtOnce) {
  StartRecording();
  Seconds(0.5);
  ads->ScriptShow(AdsSdkFormat::RewardedVideo, engine::sdk::AdsShowOutcome::Fail(1022, "busy"));
  facade.RewardVideo().Show(RewardData("hint", AdPlacement("HintLevel")));
  engine.RunFrames(1);
  // Code 1022 counts as online when a load fails, yet a failed show reports "_no" for it. The
  // position is present because the show request carries a placement.
  EXPECT_THAT(Logged(), ElementsAre(AdStatus("_ads_reward", "HintLevel", "_fail", "_no")));
}

TEST_F(AdChainTest, AFailedVideoFetchRetriesTheVideoAfterTheWaitAndNotTheInterstitial) {
  StartCounting();
  ads->SetMode(AdsSdkMode::Offline);
  Seconds(0.5); // the SDK's own first fetch fails
  // The SDK's own fetch does not pass through the chain, so the counter stays at 0 until the wait
  // ends and the retry adds one.
  EXPECT_EQ(*videoLoads, 0);
  Seconds(2.0);
  EXPECT_EQ(*videoLoads, 1);
  EXPECT_EQ(*interstitialLoads, 0);
  // The retried video leaves no call in the journal, and the lack of "loadInterstitial" shows that
  // the shared wait did not retry a format that had not failed.
  EXPECT_THAT(journal.Names("ads", SdkJournal::Call), ElementsAre("init", "shouldTrackNetworkState"));
}

TEST_F(AdChainTest, OfflineTheInterstitialIsRetriedAfterTwoFourAndEightSeconds) {
  // With no latency a load fails almost at once, so the gaps between loads are the waits alone:
  // calls fall near 0, 2, 6 and 14 s, and the next would come after 16 s more.
  ads->SetLoadLatency(0);
  ads->SetMode(AdsSdkMode::Offline);
  StartWithCooldowns();
  facade.Interstitial().Load();
  Seconds(2 + 4 + 8 + 1);
  std::vector<double> times;
  for (const auto& e : journal.Of("ads", SdkJournal::Call)) {
    if (e.name == "loadInterstitial") times.push_back(std::chrono::duration<double>(e.time.time_since_epoch()).count());
  }
  ASSERT_EQ(times.size(), 4u);
  const double gaps[] = {2, 4, 8};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_GE(times[i + 1] - times[i], gaps[i]);
    // The extra 0.1 s is six frames, room for the frames a failure and its retry need to be
    // handled.
    EXPECT_LE(times[i + 1] - times[i], gaps[i] + 0.1);
  }
  // Every failure was logged as a failed forced-ad load without internet.
  std::size_t failures = 0;
  // Adds one for each full match. Video failures carry another action name, so they are not
  // counted.
  for (const auto& p : Logged())
    failures += p == AdStatus("_force_ads", "", "_fail", "_no");
  EXPECT_EQ(failures, 4u);
}

TEST_F(AdChainTest, OfflineTheBannerIsRetriedWithItsLastRequestAfterTwoThenFourSeconds) {
  StartWithCooldowns();
  ads->SetMode(AdsSdkMode::Offline);
  facade.Banner().Load(AdPlacement("Banner"), BannerSize::Large, BannerPosition::Top);
  // The first load fails at 0.5 s and is retried at 2.5 s; that one fails at 3 s and is retried at
  // 7 s. This stops just before the third call, and the next 0.4 s step goes past it.
  Seconds(0.5 + 2 + 0.5 + 4 - 0.2);
  EXPECT_EQ(Calls("loadBanner"), 2);
  Seconds(0.4);
  std::vector<nlohmann::ordered_json> loads;
  for (const auto& e : journal.Of("ads", SdkJournal::Call)) {
    if (e.name == "loadBanner") loads.push_back(e.payload);
  }
  ASSERT_EQ(loads.size(), 3u);
  for (const auto& load : loads)
    EXPECT_EQ(load, (nlohmann::ordered_json{{"size", "LARGE"}, {"position", 1}}));
  const auto logged = Logged();
  EXPECT_EQ(std::count(logged.begin(), logged.end(), AdStatus("_banner", "Banner", "_fail", "_no")), 2)
      << "each retry is logged with the placement of the first load";
  // The third load is already under way and still fails, so the fill shows only with the fourth
  // call, after a wait of 8 s: near 15.5 s, loaded by 16 s.
  ads->SetMode(AdsSdkMode::Fill);
  Seconds(8 + 1);
  EXPECT_EQ(Calls("loadBanner"), 4);
  EXPECT_TRUE(ads->BannerLoaded());
  Seconds(30);
  EXPECT_EQ(Calls("loadBanner"), 4) << "a loaded banner is not asked for again";
}

// As the game has them: one cooldown for the three formats.
TEST_F(AdChainTest, FormatsSharingACooldownWaitTogetherAndRetryOnlyWhatFailed) {
  StartCounting();
  // Each script covers one load, so the retry of either format fills.
  ads->ScriptLoad(AdsSdkFormat::Banner, AdsLoadOutcome::Fail(509, "no fill"));
  ads->ScriptLoad(AdsSdkFormat::Interstitial, AdsLoadOutcome::Fail(510, "server"));
  facade.Banner().Load(AdPlacement("Banner"), BannerSize::Standard, BannerPosition::Bottom);
  facade.Interstitial().Load();
  Seconds(0.5); // both fail; the video is fetched
  EXPECT_TRUE(shared->Cooldown());
  // The first failure starts the wait; the second falls inside it, is ignored and does not raise
  // the count.
  EXPECT_EQ(shared->RetryAttempt(), 1) << "one wait for both failures";
  Seconds(2.0);
  EXPECT_EQ(Calls("loadBanner"), 2);
  EXPECT_EQ(*interstitialLoads, 2);
  EXPECT_EQ(*videoLoads, 0);
  Seconds(0.5); // both fill now, and the count starts over
  EXPECT_EQ(shared->RetryAttempt(), 0);
  // Longer than any wait reached here, so a leftover retry would show up as a third load.
  Seconds(20);
  EXPECT_EQ(Calls("loadBanner"), 2);
  EXPECT_EQ(*interstitialLoads, 2);
}

TEST_F(AdChainTest, AFormatThatLoadsDuringTheWaitIsNotLoadedAgainWhenItEnds) {
  StartCounting();
  ads->ScriptLoad(AdsSdkFormat::Interstitial, AdsLoadOutcome::Fail(509, "no fill"));
  facade.Interstitial().Load();
  Seconds(0.5);
  ASSERT_TRUE(shared->Cooldown());
  // A load the game asks for goes through even while the cooldown runs; the wait holds back only
  // automatic retries.
  facade.Interstitial().Load(); // the game asks again, and this one fills
  Seconds(0.5);
  ASSERT_TRUE(facade.Interstitial().IsReady());
  Seconds(2.0);
  EXPECT_FALSE(shared->Cooldown());
  // The first load and the game's own make two. The wait ends about 2.5 s after the start, finds
  // the format loaded and adds none.
  EXPECT_EQ(*interstitialLoads, 2);
}

} // namespace
