#include "game/context/GameContext.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFiles.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/assets/cache/SpriteRepository.h"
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
  // The debug flag has to be in the options before the harness boots, and `context` is null until
  // this has run. A failed ASSERT here leaves only this helper, so the calling test carries on.
  void Boot(bool debugBuild = false) {
    h.options().debugBuild = debugBuild;
    ASSERT_TRUE(h.Boot());
    context = h.context;
  }
  void WriteSave(const nlohmann::ordered_json& playerSave) { ASSERT_TRUE(h.WriteSave(playerSave)); }
  void Frames(int n) { h.Frames(n); }

  // Declared before `context`, so the harness is destroyed after the reference into it.
  testsupport::GameContextHarness h;
  engine::Ref<GameContext> context;
};

TEST_F(GameContextTest, RemoteDefaultsArePreferencesAndFetchedValuesApply) {
  engine::sdk::RemoteConfigFetchScript fetch;
  // The rate list is split on commas with spaces tolerated, so " 9" counts as level 9 and the "x"
  // does no harm to the entries before it.
  fetch.values = {{"ads_interval", "40"}, {"rate_levels", "3, 9,x"}, {"mansion_level", "soon"}};
  h.remote->ScriptFetch(fetch);
  Boot();
  Frames(5);
  // Neither this key nor the next is in the fetch, so both values can only come from the defaults
  // written to the preferences.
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
  // 999999 seconds is held to the upper limit of one hour.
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
  // For a new player the daily first rewards are timed from the very moment of the first open.
  EXPECT_EQ(context->timeStartForDailyFirstRewards, context->PlayerData().FirstOpenTime);
}

TEST(GameContextSessions, SessionsCountOnlyAfterTheFirstHalfHour) {
  const engine::UtcTime now = *engine::Clock::ParseIso8601("2026-03-10T12:00:00Z");
  struct Case {
    int saved;
    std::chrono::minutes sinceFirstOpen;
    int expected;
  };
  // A count of 0 or 1 stays put while less than 30 minutes have passed since the first open: 1
  // after 29 minutes remains 1. Exactly 30 minutes is enough, so 1 becomes 2. From 2 on the
  // elapsed time no longer matters, and 2 after a single minute becomes 3.
  for (const Case c : {Case{0, 10min, 0}, Case{1, 29min, 1}, Case{0, 31min, 1}, Case{1, 30min, 2}, Case{2, 1min, 3}}) {
    PlayerData player;
    player.SessionCount = c.saved;
    player.FirstOpenTime = now - c.sinceFirstOpen;
    GameContext::CountSession(player, now);
    EXPECT_EQ(player.SessionCount, c.expected) << c.saved << " after " << c.sinceFirstOpen.count() << " min";
  }
}

TEST_F(GameContextTest, AReturningStartCountsTheSessionOnTheLoadedSave) {
  // No first open time is saved here; with 2 sessions already counted, the new one is added
  // whatever the elapsed time.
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
  // Half a second in, the ad is still on screen, so the count of 6 shows that it goes up when the
  // ad is shown, not when it closes. The analytics event carries the new count in its name.
  Frames(30);
  EXPECT_EQ(context->PlayerData().ForcedAdCount, 6);
  EXPECT_EQ(h.analytics->EventsNamed("kp3_force_ad_success_6").size(), 1u);
  EXPECT_EQ(context->PlayerData().ForcedAdCountS1, 0) << "not the first session";

  Frames(60); // the headless show ends after a second
  EXPECT_FALSE(context->PlayerData().CanShowForceAd);
  context->Routines().StopAll(); // what a scene exit does
  // At 60 frames a second this is 26 s, one more than the cooldown. It runs after StopAll, so the
  // cooldown must not depend on the context's scene routines.
  Frames(60 * 26);
  EXPECT_TRUE(context->PlayerData().CanShowForceAd) << "25 s later";
}

// How often the game asked the ad SDK for `name` after `since`.
long AdCalls(const engine::sdk::SdkJournal& journal, std::uint64_t since, std::string_view name) {
  // `since` is a journal sequence number taken earlier; only entries after it are looked at. Each
  // match adds 1 through the bool result, and entries of other SDKs or of another kind add 0.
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
  // Taken once the first ad is ready, so the load made during boot is left out and only the reload
  // is counted.
  const auto since = h.ads->Journal().LastSequence();
  interstitial.Show(services::AdPlacement("Test"));
  Frames(120); // the headless show ends after a second
  // Exactly 1 covers both failures: no reload, which would leave nothing to show next time, and a
  // double request. The two seconds stepped are one for the show and one for loading.
  EXPECT_EQ(AdCalls(h.ads->Journal(), since, "loadInterstitial"), 1);
  EXPECT_TRUE(interstitial.IsReady());
}

TEST_F(GameContextTest, OfflineTheBannerIsLoadedAgainAfterTheBackOff) {
  h.ads->SetMode(engine::sdk::AdsSdkMode::Offline);
  // Taken before Boot, unlike in the test above, so the first banner load is part of the count.
  const auto since = h.ads->Journal().LastSequence();
  Boot();
  EXPECT_EQ(AdCalls(h.ads->Journal(), since, "loadBanner"), 1);
  // A single further request in 3 s shows that retries wait, not run on every frame.
  Frames(60 * 3);
  EXPECT_EQ(AdCalls(h.ads->Journal(), since, "loadBanner"), 2);
  // Switching the mode asks for nothing by itself; the banner appears with the next retry, which
  // is the third request.
  h.ads->SetMode(engine::sdk::AdsSdkMode::Fill);
  Frames(60 * 5);
  EXPECT_EQ(AdCalls(h.ads->Journal(), since, "loadBanner"), 3);
  EXPECT_TRUE(h.ads->BannerVisible() && h.ads->BannerLoaded()) << "shown once it loads";
}

TEST_F(GameContextTest, QuitRecordsTheSecondsOfPlayAndRateSaves) {
  Boot();
  // The 2 min 5 s are recorded as 5, the seconds left over after the whole minutes.
  h.now += 2min + 5s;
  // The context hears of the rating through the bus alone, with no direct call.
  framework::EventBus::Broadcast(framework::EventKey::Rate);
  EXPECT_TRUE(context->PlayerData().Rated);
  h.app.RaiseQuit();
  EXPECT_EQ(context->PlayerData().PlaySecs, 5);
  EXPECT_EQ(h.analytics->UserProperty("time_play"), std::optional<std::string>("5"));
}

TEST_F(GameContextTest, TheSavedVibrationSettingHoldsFromTheStart) {
  WriteSave({{"Vibration", false}});
  Boot();
  // The service is looked up by interface, but the check is made on the concrete class, so the
  // cast comes back null if another implementation is registered; hence the ASSERT before it is
  // used.
  auto vibration = std::dynamic_pointer_cast<services::VibrationSimple>(
      framework::ServiceLocator::GetService<services::IVibrationService>());
  ASSERT_NE(vibration, nullptr);
  EXPECT_FALSE(vibration->IsEnabled());
}

// Saved volumes run from 0 to 100 and the mixer buses from 0 to 1, so a saved 100 is expected as
// 1.
struct VolumeCase {
  const char* name;
  // Absent from the save: a new player's 100.
  std::optional<float> sound;
  std::optional<float> music;
  float sfxBus;
  float musicBus;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class GameContextVolumeTest : public GameContextTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(GameContextVolumeTest, TheSavedVolumesAreOnTheMixerFromTheStart) {
  // Has to exist before Boot, since the saved volumes are put on its buses during start-up.
  engine::Audio audio(h.engine, std::make_unique<engine::NullAudioBackend>());
  nlohmann::ordered_json save = {{"SessionCount", 2}};
  // An unset volume leaves the key out of the save altogether, which is how the default comes into
  // play.
  if (GetParam().sound) save["SoundVolume"] = *GetParam().sound;
  if (GetParam().music) save["MusicVolume"] = *GetParam().music;
  WriteSave(save);
  Boot();
  EXPECT_FLOAT_EQ(audio.BusVolume(engine::Audio::SfxBus), GetParam().sfxBus);
  EXPECT_FLOAT_EQ(audio.BusVolume(engine::Audio::MusicBus), GetParam().musicBus);
}

INSTANTIATE_TEST_SUITE_P(Saves, GameContextVolumeTest,
                         ::testing::Values(VolumeCase{"BothOff", 0.0f, 0.0f, 0, 0},
                                           VolumeCase{"SoundOffMusicOn", 0.0f, 100.0f, 0, 1},
                                           VolumeCase{"NewPlayer", std::nullopt, std::nullopt, 1, 1}),
                         [](const ::testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

TEST_F(GameContextTest, TheSpriteRepositoryIsMadeOverTheShippedAtlasesWithAPreviewOfEverySkinAndPet) {
  engine::Renderer renderer(h.engine, std::make_unique<engine::NullRenderBackend>());
  Boot();
  framework::SpriteRepository* sprites = context->SpriteRepository();
  ASSERT_NE(sprites, nullptr);
  ASSERT_NE(sprites->ChosenAtlasSet(), nullptr);
  // Without this check an empty list would skip the loop and the test would pass having looked at
  // nothing. The pets below are guarded the same way.
  ASSERT_FALSE(context->SkinRepository().Skins().empty());
  for (const auto& skin : context->SkinRepository().Skins())
    EXPECT_NE(sprites->GetSkinPreview(skin->PreviewImage()), nullptr) << skin->PreviewImage();
  ASSERT_FALSE(context->PetRepository().Pets().empty());
  for (const auto& pet : context->PetRepository().Pets())
    EXPECT_NE(sprites->GetPetPreview(pet->PreviewImage()), nullptr) << pet->PreviewImage();
  EXPECT_EQ(sprites->GetSkinPreview("PetPreview_Cat"), nullptr) << "pets are not among the skins' atlases";
}

TEST_F(GameContextTest, ThePreloaderLoadsSpritesSkeletonsAndTextsFromTheShippedAssets) {
  engine::Renderer renderer(h.engine, std::make_unique<engine::NullRenderBackend>());
  Boot();
  framework::AssetPreloader& preloader = context->GetAssetPreloader();
  // The first argument is the key for GetAsset later, the second the asset path, where the part
  // after # names one sprite of the sheet.
  preloader.Request<engine::Sprite>("coin", "Sprites/UI/Menu#Coin");
  preloader.Request<engine::skeleton::SkeletonDataAsset>("cat", "Skeletons/Pets/Cat");
  preloader.Request<std::string>("sheet", "Data/SpriteAtlasSets.json");
  // A request that cannot be met must not hold up the others: IsDone still turns true, and this
  // key reads as null.
  preloader.Request<engine::Sprite>("nothing", "Sprites/UI/Menu#NoSuchSprite");
  engine::Task<void> load = preloader.LoadingProcessSynchronous();
  Frames(20);
  ASSERT_TRUE(preloader.IsDone());
  auto coin = preloader.GetAsset<engine::Sprite>("coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->Name(), "Coin");
  auto cat = preloader.GetAsset<engine::skeleton::SkeletonDataAsset>("cat");
  ASSERT_NE(cat, nullptr);
  EXPECT_TRUE(cat->IsLoaded());
  auto text = preloader.GetAsset<std::string>("sheet");
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->find("SpriteAt_PetPreview"), std::string::npos);
  engine::LogCapture log;
  EXPECT_EQ(preloader.GetAsset<engine::Sprite>("nothing"), nullptr);
}

TEST_F(GameContextTest, ADebugBuildUsesTheNullServices) {
  Boot(true);
  Frames(5);
  // The same key reads 24 in a normal build, where the remote defaults apply; the null provider
  // has no value for it and gives 0.
  EXPECT_EQ(context->RemoteConfig()->GetValue("mansion_level")->Int(), 0);
  EXPECT_FLOAT_EQ(context->AdCooldown(), 25) << "the null provider never fetches";
}

} // namespace
} // namespace game
