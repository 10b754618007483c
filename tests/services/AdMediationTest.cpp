#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "services/ads/IronSourceBanner.h"
#include "services/ads/IronSourceInterstitial.h"
#include "services/ads/IronSourceRewardVideo.h"
#include "services/ads/IronSourceUtils.h"
#include "support/ProcessState.h"

namespace {

using engine::sdk::AdsSdkFormat;
using engine::sdk::AdsShowOutcome;
using engine::sdk::SdkJournal;
using engine::sdk::StandInAdsSdk;
using namespace services;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The three format adapters over one SDK stand-in on a frame loop.
class AdMediationTest : public ::testing::Test {
protected:
  // The body runs after all members are built, so the three adapters already hold the SDK when
  // Init is called. Init alone is enough to get the first video: the reward tests find it ready
  // without calling Load.
  AdMediationTest() {
    engine::Clock::SetFixed(*engine::Clock::ParseIso8601("2024-01-01T00:00:00Z"));
    sdk->Attach(engine);
    sdk->Init("0a1b2c3d");
  }
  // Detaches while the engine still exists, since members are destroyed only after this body has
  // run.
  ~AdMediationTest() override { sdk->Detach(); }
  // Static, so the initializer of sdk can call it before the fixture is complete. The waits in the
  // tests are matched to these values: 0.5 s for a load and 1 s for a show. Changing one means
  // changing the Seconds calls as well.
  static engine::sdk::AdsSdkOptions Options() {
    engine::sdk::AdsSdkOptions options;
    options.loadLatency = 0.5;
    options.showDuration = 1.0;
    options.rewardedRetryDelay = 0;
    return options;
  }
  // Counts 60 frames to a second and adds three, so that a timer of exactly s seconds has run out
  // and its events have arrived. Seconds(0.5) runs 33 frames and Seconds(1.0) runs 63.
  void Seconds(double s) { engine.RunFrames(static_cast<std::int64_t>(s * 60) + 3); }

  // Members are initialized in declaration order: sdk needs the journal and each adapter needs
  // sdk, so they must stay in this sequence.
  engine::Engine engine;
  SdkJournal journal;
  std::shared_ptr<StandInAdsSdk> sdk = std::make_shared<StandInAdsSdk>(Options(), journal);
  IronSourceBanner banner{sdk};
  IronSourceInterstitial interstitial{sdk};
  IronSourceRewardVideo video{sdk};
  testsupport::ProcessState state_;
};

TEST_F(AdMediationTest, ARewardCarriesTheRequestOfTheShowWhateverTheSdkReports) {
  std::vector<RewardData> rewards;
  auto sub = video.OnRewarded.Subscribe([&](const RewardData& r) { rewards.push_back(r); });
  Seconds(0.5);
  ASSERT_TRUE(video.IsReady());
  // The reward id and placement given here must come back unchanged in the reward event, and the
  // same value must stay readable through LastKnownReward.
  video.Show(RewardData("skip", AdPlacement("SkipLevel")));
  Seconds(1.0);
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].RewardId(), "skip");
  EXPECT_EQ(rewards[0].AdPlacement().location(), "SkipLevel");
  EXPECT_EQ(video.LastKnownReward(), rewards[0]);
}

TEST_F(AdMediationTest, EveryAvailableReportIsALoadSuccessAndUnavailableIsNothing) {
  int loaded = 0, opened = 0, closed = 0;
  auto a = video.OnLoadSucceeded.Subscribe([&] { ++loaded; });
  auto b = video.OnVideoOpened.Subscribe([&] { ++opened; });
  auto c = video.OnVideoClosed.Subscribe([&] { ++closed; });
  Seconds(0.5);
  EXPECT_EQ(loaded, 1);
  // Showing uses up the loaded video. The SDK then reports that none is available, and that report
  // must not raise a load event, so the count stays at 1.
  video.Show(RewardData("hint", AdPlacement("HintLevel")));
  engine.RunFrames(2); // the SDK reports the video gone
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(opened, 1);
  Seconds(1.0);
  EXPECT_EQ(closed, 1);
  // The retry delay is 0, so once the show is over another half second is enough for the next
  // video to load, which takes the count from 1 to 2.
  Seconds(0.5);
  EXPECT_EQ(loaded, 2);
}

TEST_F(AdMediationTest, LoadDoesNothingForVideosTheSdkFetchesThemItself) {
  video.Load();
  // Only the fixture's init is in the journal, which proves that Load made no SDK call at all.
  EXPECT_THAT(journal.Names("ads", SdkJournal::Call), ElementsAre("init"));
}

TEST_F(AdMediationTest, AnInterstitialShowFailureCarriesTheShowsPlacementAndTheMappedCode) {
  std::vector<AdError> errors;
  auto sub = interstitial.OnShowFailed.Subscribe([&](const AdError& e) { errors.push_back(e); });
  interstitial.Load();
  Seconds(0.5);
  // The outcome has to be scripted before Show, which then takes it instead of a normal display.
  // The adapter should turn 1036 into CannotShowWhileOtherShowing and keep the SDK's message.
  sdk->ScriptShow(AdsSdkFormat::Interstitial, AdsShowOutcome::Fail(1036, "Another ad is showing"));
  interstitial.Show(AdPlacement("ForceLevelComplete"));
  engine.RunFrames(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], AdError(AdPlacement("ForceLevelComplete"), AdErrorCode::CannotShowWhileOtherShowing,
                               "Another ad is showing"));
}

TEST_F(AdMediationTest, AnInterstitialShowSucceedsWithItsPlacementThenCloses) {
  // All three handlers write to one list, so the final comparison checks the order of the events
  // as well as their number.
  std::vector<std::string> seen;
  auto a = interstitial.OnLoadSucceeded.Subscribe([&] { seen.push_back("loaded"); });
  auto b = interstitial.OnShowSucceeded.Subscribe([&](const AdPlacement& p) { seen.push_back(p.location()); });
  auto c = interstitial.OnClosed.Subscribe([&] { seen.push_back("closed"); });
  interstitial.Load();
  Seconds(0.5);
  ASSERT_TRUE(interstitial.IsReady());
  interstitial.Show(AdPlacement("StartAds"));
  Seconds(1.0);
  EXPECT_THAT(seen, ElementsAre("loaded", "StartAds", "closed"));
}

TEST_F(AdMediationTest, ABannerLoadFailureCarriesThePlacementOfTheLastLoad) {
  // The SDK goes offline after Init but before Load, so the request is still made and journaled,
  // and its failure arrives through OnLoadFailed.
  sdk->SetMode(engine::sdk::AdsSdkMode::Offline);
  std::vector<AdError> errors;
  auto sub = banner.OnLoadFailed.Subscribe([&](const AdError& e) { errors.push_back(e); });
  banner.Load(AdPlacement("Banner"), BannerSize::Medium, BannerPosition::Top);
  Seconds(0.5);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Placement().location(), "Banner");
  EXPECT_EQ(errors[0].ErrorCode(), AdErrorCode::NoInternet);
  // The journal also holds the fixture's init, so the banner request is looked up as the last
  // call. It shows the converted arguments: Medium became RECTANGLE and Top became 1.
  const auto calls = sdk->Journal().Of("ads", SdkJournal::Call);
  EXPECT_EQ(calls.back().name, "loadBanner");
  EXPECT_EQ(calls.back().payload["size"], "RECTANGLE");
  EXPECT_EQ(calls.back().payload["position"], 1);
}

TEST_F(AdMediationTest, EventsBeforeAnyRequestCarryAnEmptyPlacement) {
  std::vector<AdError> errors;
  auto sub = video.OnLoadFailed.Subscribe([&](const AdError& e) { errors.push_back(e); });
  // Raises the SDK event by hand, since no show has been requested that could have given the
  // adapter a placement to report.
  sdk->OnRewardedVideoLoadFailed.Invoke("0", {520, "offline"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Placement().location(), "");
}

TEST_F(AdMediationTest, AnImpressionReachesOnlyTheAdapterOfItsFormat) {
  std::vector<std::string> seen;
  auto a = banner.OnImpressionSuccess.Subscribe([&](const ImpressionData&) { seen.push_back("banner"); });
  auto b = interstitial.OnImpressionSuccess.Subscribe([&](const ImpressionData& d) {
    seen.push_back("interstitial");
    // The impression is raised without a revenue, and the adapter reports -1 for it rather than 0,
    // so a missing value can be told from a real zero.
    EXPECT_EQ(d.Revenue(), -1);
    EXPECT_EQ(d.Currency(), "USD");
    EXPECT_EQ(d.AdPlatform(), AdPlatform::IronSource);
    EXPECT_EQ(d.AdNetwork(), "net");
  });
  auto c = video.OnImpressionSuccess.Subscribe([&](const ImpressionData&) { seen.push_back("video"); });
  sdk->OnImpressionSuccess.Invoke({"net", "interstitial", std::nullopt});
  // An impression without a format matches none of the three adapters and is dropped.
  sdk->OnImpressionSuccess.Invoke({"net", std::nullopt, 1.0});
  sdk->OnImpressionSuccess.Invoke({"net", "Banner", 1.0}); // names are exact
  EXPECT_THAT(seen, ElementsAre("interstitial"));
}

// One row of the mapping table: the code given to the parser, then the code and message expected
// back.
struct ErrorCase {
  int sdkCode;
  AdErrorCode code;
  const char* message;
};

TEST(AdErrorMappingTest, SdkCodesMapToTheGamesCodesAndOthersAreUnexpected) {
  // Several SDK codes may share one result, as 509 and 1023 do. Mapped codes keep the SDK's text,
  // while unmapped ones such as 999 and 0 get a fixed message in its place.
  const ErrorCase cases[] = {
      {509, AdErrorCode::NoAdToShow, "sdk text"},
      {1023, AdErrorCode::NoAdToShow, "sdk text"},
      {510, AdErrorCode::ServerResponseFailed, "sdk text"},
      {520, AdErrorCode::NoInternet, "sdk text"},
      {524, AdErrorCode::ReachPlacementCapLimit, "sdk text"},
      {526, AdErrorCode::ReachAdUnitDailyCapLimit, "sdk text"},
      {1022, AdErrorCode::CannotShowWhileOtherShowing, "sdk text"},
      {1036, AdErrorCode::CannotShowWhileOtherShowing, "sdk text"},
      {1037, AdErrorCode::CannotLoadWhileOtherShowing, "sdk text"},
      {999, AdErrorCode::Unexpected, "Unexpected error"},
      {0, AdErrorCode::Unexpected, "Unexpected error"},
  };
  for (const auto& c : cases) {
    // The same text goes in for each row, so a different message in the result can only come from
    // the parser.
    AdError error = IronSourceUtils::ParseErrorCode(AdPlacement("P"), {c.sdkCode, "sdk text"});
    EXPECT_EQ(error.ErrorCode(), c.code) << c.sdkCode;
    EXPECT_EQ(error.Message(), c.message) << c.sdkCode;
    EXPECT_EQ(error.Placement().location(), "P");
  }
}

TEST(AdConversionTest, SizesPositionsAndFormats) {
  using engine::sdk::AdsSdkBannerSize;
  EXPECT_EQ(IronSourceUtils::ConvertBannerSize(BannerSize::Standard), AdsSdkBannerSize::BANNER);
  EXPECT_EQ(IronSourceUtils::ConvertBannerSize(BannerSize::Medium), AdsSdkBannerSize::RECTANGLE);
  EXPECT_EQ(IronSourceUtils::ConvertBannerSize(BannerSize::Large), AdsSdkBannerSize::LARGE);
  EXPECT_EQ(IronSourceUtils::ConvertBannerSize(BannerSize::Smart), AdsSdkBannerSize::SMART);
  EXPECT_EQ(IronSourceUtils::ConvertBannerPosition(BannerPosition::Top), 1);
  EXPECT_EQ(IronSourceUtils::ConvertBannerPosition(BannerPosition::Bottom), 2);
  EXPECT_EQ(IronSourceUtils::ParseAdFormat("rewarded_video"), AdFormat::RewardedVideo);
  // Format names must match exactly: a different spelling or no name at all gives Unidentified,
  // not an error.
  EXPECT_EQ(IronSourceUtils::ParseAdFormat("rewardedVideo"), AdFormat::Unidentified);
  EXPECT_EQ(IronSourceUtils::ParseAdFormat(std::nullopt), AdFormat::Unidentified);
}

} // namespace
