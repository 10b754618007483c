/*
 * Checks the parts of the ads layer that work without a running engine: value types and their
 * text, the adapters that do nothing, the debug video adapter, the facade that holds the current
 * adapters, and the lookup of the app key. The facade starts with the shared null adapters, lets a
 * caller replace them and passes initialization and pause on to the SDK. The key tests change the
 * process environment and a settings file in a temporary directory, so their fixture has to clean
 * up after each test.
 */
#include "services/ads/AdValues.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/storage/Storage.h"
#include "services/ads/AdPlacementId.h"
#include "services/ads/AdSettings.h"
#include "services/ads/DebugVideoAdAdapter.h"
#include "services/ads/IronSourceAdapter.h"
#include "services/ads/NullAdAdapters.h"
#include "support/ProcessState.h"
#include "support/TempDir.h"

namespace {

using namespace services;
using ::testing::ElementsAre;

TEST(AdValuesTest, APlacementIsItsNameAsText) {
  EXPECT_EQ(AdPlacement(std::string(AdPlacementId::Banner)).ToString(), "Banner");
  // A pet unlocked by video reports the skin placement.
  EXPECT_EQ(AdPlacementId::HomePetUnlock, "HomeSkinUnlock");
  // Two names share one value, so code that receives the placement cannot tell a pet unlock from a
  // skin unlock.
  EXPECT_EQ(AdPlacementId::HomePetUnlock, AdPlacementId::HomeSkinUnlock);
}

TEST(AdValuesTest, AnImpressionReadsNetworkUnitFormatRevenueAndCurrency) {
  ImpressionData data(AdPlatform::IronSource, "N", "banner", AdFormat::Banner, "USD", 2);
  // Revenue is printed without padding zeros: 2 stays "2" and 0.0015 keeps all its digits.
  EXPECT_EQ(data.ToString(), "Impression data: N banner Banner 2 USD");
  ImpressionData fractional(AdPlatform::IronSource, "N", "x", AdFormat::Unidentified, "USD", 0.0015);
  EXPECT_EQ(fractional.ToString(), "Impression data: N x Unidentified 0.0015 USD");
}

TEST(AdNullAdaptersTest, AreSharedNeverReadyAndNeverRaiseAnything) {
  EXPECT_EQ(NullBannerAdapter::Instance().get(), NullBannerAdapter::Instance().get());
  int raised = 0;
  auto& banner = *NullBannerAdapter::Instance();
  auto& interstitial = *NullInterstitialAdapter::Instance();
  auto& video = *NullRewardVideoAdapter::Instance();
  // The handlers cover both success and failure events, because a null adapter must not report a
  // failed show either.
  auto a = banner.OnLoadSucceeded.Subscribe([&](const AdPlacement&) { ++raised; });
  auto b = interstitial.OnShowSucceeded.Subscribe([&](const AdPlacement&) { ++raised; });
  auto c = video.OnRewarded.Subscribe([&](const RewardData&) { ++raised; });
  auto d = video.OnShowFailed.Subscribe([&](const AdError&) { ++raised; });
  banner.Load(AdPlacement("Banner"), BannerSize::Standard, BannerPosition::Bottom);
  banner.Show();
  banner.Hide();
  interstitial.Load();
  interstitial.Show(AdPlacement("ForceLevelComplete"));
  video.Load();
  video.Show(RewardData("skip", AdPlacement("SkipLevel")));
  EXPECT_FALSE(interstitial.IsReady());
  EXPECT_FALSE(video.IsReady());
  EXPECT_EQ(raised, 0);
}

TEST(AdDebugVideoTest, RewardsEveryHandlerBeforeShowReturnsWithTheExactRequest) {
  DebugVideoAdAdapter debug;
  std::vector<RewardData> rewards;
  // The same handler is subscribed twice, so one Show adds two entries. After the second
  // subscription is reset, the next Show adds one more, which makes three.
  auto record = [&](const RewardData& r) { rewards.push_back(r); };
  auto first = debug.OnRewarded.Subscribe(record);
  auto second = debug.OnRewarded.Subscribe(record);
  EXPECT_TRUE(debug.IsReady());
  const RewardData request("pet", AdPlacement(std::string(AdPlacementId::HomePetUnlock)));
  debug.Show(request);
  // No frames are run before this check, so the rewards must have been delivered inside Show.
  EXPECT_THAT(rewards, ElementsAre(request, request));
  second.Reset();
  debug.Show(request);
  EXPECT_EQ(rewards.size(), 3u);
}

TEST(AdDebugVideoTest, AHandlerMayShowAgainFromInsideTheReward) {
  DebugVideoAdAdapter debug;
  int rewards = 0;
  auto sub = debug.OnRewarded.Subscribe([&](const RewardData& r) {
    // The counter stops the recursion. The outer Show raises reward 1, whose handler shows again;
    // that raises reward 2, which shows nothing further.
    if (++rewards == 1) debug.Show(r);
  });
  debug.Show(RewardData("skip", AdPlacement("SkipLevel")));
  EXPECT_EQ(rewards, 2);
}

// Builds the facade over an SDK that has not been initialized, so each test sees the state before
// Initialize unless it calls that itself.
class AdFacadeTest : public ::testing::Test {
protected:
  engine::sdk::SdkJournal journal;
  std::shared_ptr<engine::sdk::StandInAdsSdk> sdk =
      std::make_shared<engine::sdk::StandInAdsSdk>(engine::sdk::AdsSdkOptions{}, journal);
  IronSourceAdapter facade{sdk, "0a1b2c3d"};
};

TEST_F(AdFacadeTest, StartsWithTheSharedNullAdapters) {
  EXPECT_EQ(&facade.Banner(), NullBannerAdapter::Instance().get());
  EXPECT_EQ(&facade.Interstitial(), NullInterstitialAdapter::Instance().get());
  EXPECT_EQ(&facade.RewardVideo(), NullRewardVideoAdapter::Instance().get());
}

TEST_F(AdFacadeTest, InitializeStartsTheSdkAndReportsSuccessBeforeReturning) {
  bool reported = false;
  // The callback captures a local by reference, which works because it runs before Initialize
  // returns. The SDK must already count as initialized at that point.
  facade.Initialize([&](bool ok) {
    EXPECT_TRUE(ok);
    EXPECT_TRUE(sdk->Initialized());
    reported = true;
  });
  EXPECT_TRUE(reported);
  EXPECT_THAT(journal.Names("ads"), ElementsAre("init", "shouldTrackNetworkState"));
  // The journal records the length of the key, 8 for the one given to the facade.
  EXPECT_EQ(journal.Entries()[0].payload["appKeyLength"], 8);
  EXPECT_EQ(journal.Entries()[1].payload["track"], true);
}

TEST_F(AdFacadeTest, SettersReplaceTheAdaptersAndNullPutsTheDoNothingOneBack) {
  auto debug = std::make_shared<DebugVideoAdAdapter>();
  facade.SetRewardVideo(debug);
  EXPECT_EQ(&facade.RewardVideo(), debug.get());
  // Null is a valid argument and brings back the shared null adapter, so RewardVideo can return a
  // reference in either case.
  facade.SetRewardVideo(nullptr);
  EXPECT_EQ(&facade.RewardVideo(), NullRewardVideoAdapter::Instance().get());
}

TEST_F(AdFacadeTest, PauseGoesToTheSdk) {
  facade.SetPause(true);
  EXPECT_TRUE(sdk->Paused());
  facade.SetPause(false);
  EXPECT_FALSE(sdk->Paused());
}

class AdSettingsTest : public ::testing::Test {
protected:
  // Environment variables outlive the test, so a key set here would override the settings file in
  // later tests.
  ~AdSettingsTest() override { ::unsetenv(std::string(AdSettings::AppKeyVariable).c_str()); }
  // Must be declared before state_, whose initializer takes its path.
  testsupport::TempDir dir{"kelvra-adsettings"};
  testsupport::ProcessState state_{dir.Path()};
};

TEST_F(AdSettingsTest, TheKeyComesFromTheEnvironmentThenTheSettingsFileThenTheBuild) {
  EXPECT_EQ(AdSettings::MediationAppKey(), AdSettings::ShippedAppKey());
  EXPECT_TRUE(AdSettings::IsValidAppKey(AdSettings::ShippedAppKey()));
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the next line reads it.
  std::ofstream(dir.Path() / "settings.json") << R"({"adsAppKey": "00ff00ff"})";
  EXPECT_EQ(AdSettings::MediationAppKey(), "00ff00ff");
  ::setenv(std::string(AdSettings::AppKeyVariable).c_str(), "deadbeef", 1);
  // The settings file is still there, so this shows that the environment wins over it. It also
  // shows that the key is looked up on each call.
  EXPECT_EQ(AdSettings::MediationAppKey(), "deadbeef");
}

TEST_F(AdSettingsTest, AMalformedKeyIsRefusedWithoutShowingIt) {
  // The values fail for different reasons: capital letters, seven characters, nine characters, and
  // a letter that is not a hex digit.
  for (const char* bad : {"DEADBEEF", "deadbee", "deadbeef0", "deadbeeg"}) {
    ::setenv(std::string(AdSettings::AppKeyVariable).c_str(), bad, 1);
    // A new capture for each value keeps the count at one warning per lookup.
    engine::LogCapture log;
    EXPECT_EQ(AdSettings::MediationAppKey(), AdSettings::ShippedAppKey()) << bad;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_FALSE(log.Contains(bad));
  }
}

} // namespace
