#include "game/context/GameContext.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFiles.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/utils/DateTimeExtension.h"
#include "game/save/GameSaveVer0.h"
#include "services/ads/AdValues.h"
#include "services/vibration/VibrationSimple.h"
#include "support/GameContextHarness.h"

namespace game {
namespace {

using namespace std::chrono_literals;

class GameContextTest : public ::testing::Test {
protected:
  void Boot(bool debugBuild = false) {
    h.options().debugBuild = debugBuild;
    ASSERT_TRUE(h.Boot());
    context = h.context;
  }
  void WriteSave(const nlohmann::ordered_json& playerSave) { ASSERT_TRUE(h.WriteSave(playerSave)); }
  void Frames(int n) { h.Frames(n); }

  testsupport::GameContextHarness h;
  engine::Ref<GameContext> context;
};

TEST_F(GameContextTest, RemoteDefaultsArePreferencesAndFetchedValuesApply) {
  engine::sdk::RemoteConfigFetchScript fetch;
  fetch.values = {{"ads_interval", "40"}, {"rate_levels", "3, 9,x"}, {"mansion_level", "soon"}};
  h.remote->ScriptFetch(fetch);
  Boot();
  Frames(5);
  EXPECT_EQ(engine::Preferences::GetInt("bundle_coin"), 600);
  EXPECT_EQ(engine::Preferences::GetString("free_skin"), "1");
  EXPECT_FLOAT_EQ(context->AdCooldown(), 40);
  EXPECT_TRUE(context->RateConfig().IsRateLevel(9));
  EXPECT_FALSE(context->RateConfig().IsRateLevel(15));
  // A remote value that does not parse reads as its default.
  EXPECT_EQ(context->RemoteConfig()->GetValue("mansion_level")->Int(), 24);
}

TEST_F(GameContextTest, AnOutOfRangeAdsIntervalIsClamped) {
  engine::sdk::RemoteConfigFetchScript fetch;
  fetch.values = {{"ads_interval", "999999"}};
  h.remote->ScriptFetch(fetch);
  Boot();
  Frames(5);
  EXPECT_FLOAT_EQ(context->AdCooldown(), 3600);
}

TEST_F(GameContextTest, ANewPlayerStartsAtLevelOneWithTheSaveWritten) {
  Boot();
  EXPECT_EQ(context->LevelProgression().CurrentStageId(), 1);
  EXPECT_EQ(context->PlayerData().SessionCount, 0);
  EXPECT_TRUE(context->PlayerData().FirstSession());
  EXPECT_GE(context->PlayerData().FirstOpenTime, *engine::Clock::ParseIso8601("2026-03-10T19:59:00Z"));
  EXPECT_LE(context->PlayerData().FirstOpenTime, h.now);
  EXPECT_TRUE(engine::SaveFiles::Exists("Save0", SaveSettingsVer0::SaveGameSettings()));
  EXPECT_EQ(context->timeStartForDailyFirstRewards, context->PlayerData().FirstOpenTime);
}

TEST(GameContextSessions, SessionsCountOnlyAfterTheFirstHalfHour) {
  const engine::UtcTime now = *engine::Clock::ParseIso8601("2026-03-10T12:00:00Z");
  struct Case {
    int saved;
    std::chrono::minutes sinceFirstOpen;
    int expected;
  };
  for (const Case c : {Case{0, 10min, 0}, Case{1, 29min, 1}, Case{0, 31min, 1}, Case{1, 30min, 2}, Case{2, 1min, 3}}) {
    PlayerData player;
    player.SessionCount = c.saved;
    player.FirstOpenTime = now - c.sinceFirstOpen;
    GameContext::CountSession(player, now);
    EXPECT_EQ(player.SessionCount, c.expected) << c.saved << " after " << c.sinceFirstOpen.count() << " min";
  }
}

TEST_F(GameContextTest, AReturningStartCountsTheSessionOnTheLoadedSave) {
  WriteSave({{"SessionCount", 2}, {"CurrentStageId", 5}});
  Boot();
  EXPECT_EQ(context->PlayerData().SessionCount, 3);
  EXPECT_EQ(context->LevelProgression().CurrentStageId(), 5);
  EXPECT_FALSE(context->PlayerData().FirstSession());
}

TEST_F(GameContextTest, ShownInterstitialsCountAndStartACooldownThatOutlivesSceneRoutines) {
  WriteSave({{"ForcedAdCount", 5}, {"SessionCount", 4}});
  Boot();
  services::IInterstitialAdapter& interstitial = context->Ads().Interstitial();
  Frames(30);
  ASSERT_TRUE(interstitial.IsReady());
  interstitial.Show(services::AdPlacement("Test"));
  Frames(30);
  EXPECT_EQ(context->PlayerData().ForcedAdCount, 6);
  EXPECT_EQ(h.analytics->EventsNamed("kp3_force_ad_success_6").size(), 1u);
  EXPECT_EQ(context->PlayerData().ForcedAdCountS1, 0) << "not the first session";

  Frames(60); // the headless show ends after a second
  EXPECT_FALSE(context->PlayerData().CanShowForceAd);
  context->Routines().StopAll(); // what a scene exit does
  Frames(60 * 26);
  EXPECT_TRUE(context->PlayerData().CanShowForceAd) << "25 s later";
}

// How often the game asked the ad SDK for `name` after `since`.
long AdCalls(const engine::sdk::SdkJournal& journal, std::uint64_t since, std::string_view name) {
  long count = 0;
  for (const auto& e : journal.Since(since))
    count += e.sdk == "ads" && e.kind == engine::sdk::SdkJournal::Call && e.name == name;
  return count;
}

TEST_F(GameContextTest, AClosedInterstitialIsLoadedOnceAgain) {
  Boot();
  services::IInterstitialAdapter& interstitial = context->Ads().Interstitial();
  Frames(30);
  ASSERT_TRUE(interstitial.IsReady());
  const auto since = h.ads->Journal().LastSequence();
  interstitial.Show(services::AdPlacement("Test"));
  Frames(120); // the headless show ends after a second
  EXPECT_EQ(AdCalls(h.ads->Journal(), since, "loadInterstitial"), 1);
  EXPECT_TRUE(interstitial.IsReady());
}

TEST_F(GameContextTest, OfflineTheBannerIsLoadedAgainAfterTheBackOff) {
  h.ads->SetMode(engine::sdk::AdsSdkMode::Offline);
  const auto since = h.ads->Journal().LastSequence();
  Boot();
  EXPECT_EQ(AdCalls(h.ads->Journal(), since, "loadBanner"), 1);
  Frames(60 * 3);
  EXPECT_EQ(AdCalls(h.ads->Journal(), since, "loadBanner"), 2);
  h.ads->SetMode(engine::sdk::AdsSdkMode::Fill);
  Frames(60 * 5);
  EXPECT_EQ(AdCalls(h.ads->Journal(), since, "loadBanner"), 3);
  EXPECT_TRUE(h.ads->BannerVisible() && h.ads->BannerLoaded()) << "shown once it loads";
}

TEST_F(GameContextTest, QuitRecordsTheSecondsOfPlayAndRateSaves) {
  Boot();
  h.now += 2min + 5s;
  framework::EventBus::Broadcast(framework::EventKey::Rate);
  EXPECT_TRUE(context->PlayerData().Rated);
  h.app.RaiseQuit();
  EXPECT_EQ(context->PlayerData().PlaySecs, 5);
  EXPECT_EQ(h.analytics->UserProperty("time_play"), std::optional<std::string>("5"));
}

TEST_F(GameContextTest, TheSavedVibrationSettingHoldsFromTheStart) {
  WriteSave({{"Vibration", false}});
  Boot();
  auto vibration = std::dynamic_pointer_cast<services::VibrationSimple>(
      framework::ServiceLocator::GetService<services::IVibrationService>());
  ASSERT_NE(vibration, nullptr);
  EXPECT_FALSE(vibration->IsEnabled());
}

TEST_F(GameContextTest, ADebugBuildUsesTheNullServices) {
  Boot(true);
  Frames(5);
  EXPECT_EQ(context->RemoteConfig()->GetValue("mansion_level")->Int(), 0);
  EXPECT_FLOAT_EQ(context->AdCooldown(), 25) << "the null provider never fetches";
}

} // namespace
} // namespace game
