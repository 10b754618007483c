#include "game/context/GameContext.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/async/Awaitables.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/Application.h"
#include "engine/sdk/ads/SdkSetting.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"
#include "engine/sdk/attribution/AttributionSdk.h"
#include "engine/sdk/social/SocialSdk.h"
#include "engine/storage/Preferences.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/assets/ResourceLoaders.h"
#include "framework/assets/cache/DeviceInfo.h"
#include "framework/assets/cache/ResourceAssetCache.h"
#include "framework/assets/cache/SpriteRepository.h"
#include "framework/data/RSDAssetFile.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/localization/LocalizationService.h"
#include "framework/localization/LocalizeExtensions.h"
#include "framework/pool/InternalPoolService.h"
#include "framework/save/ConvertibleSaveManager.h"
#include "framework/services/AudioMaster.h"
#include "framework/services/EngineLogger.h"
#include "framework/services/GameplayCamera.h"
#include "framework/services/IAudioService.h"
#include "framework/utils/InvariantNumber.h"
#include "game/save/GameSaveVer0.h"
#include "services/ads/AdChains.h"
#include "services/ads/AdSettings.h"
#include "services/ads/ExponentialCooldown.h"
#include "services/ads/IronSourceAdapter.h"
#include "services/analytics/FirebaseTrackingProvider.h"
#include "services/analytics/MilestoneRecords.h"
#include "services/analytics/NullTracker.h"
#include "services/analytics/ReflectionTracker.h"
#include "services/network/NetworkMonitor.h"
#include "services/notifications/AndroidNotifier.h"
#include "services/notifications/DailyReminder.h"
#include "services/notifications/NotificationRequest.h"
#include "services/remoteconfig/CachedDefaultConfig.h"
#include "services/remoteconfig/FirebaseConfigProvider.h"
#include "services/remoteconfig/NullConfigProvider.h"
#include "services/vibration/IVibrationService.h"
#include "services/vibration/VibrationSimple.h"

#ifndef KELVRA_DEBUG_BUILD
#define KELVRA_DEBUG_BUILD 0
#endif

namespace game {

namespace {

constexpr const char* kSheetIndex = "Data/SheetAssets";
constexpr const char* kSpriteAtlasSets = "Data/SpriteAtlasSets.json";
// The attribution token is a build setting with a shipped default; never logged.
constexpr std::string_view kAttributionTokenVariable = "KELVRA_ATTRIBUTION_TOKEN";
constexpr std::string_view kAttributionTokenSetting = "attributionToken";
constexpr std::string_view kShippedAttributionToken = "k3lvra2f9q7x";
// Remote intervals past an hour are not an interval any more.
constexpr int kMaxAdsInterval = 3600;

bool IsAttributionToken(std::string_view token) {
  return token.size() == 12 && std::all_of(token.begin(), token.end(),
                                           [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

std::string AttributionToken() {
  auto token = engine::sdk::ReadSdkSetting(kAttributionTokenVariable, kAttributionTokenSetting);
  if (!token) return std::string(kShippedAttributionToken);
  if (!IsAttributionToken(*token)) {
    engine::Log::Warning(
        "The attribution token setting is not 12 lower-case letters and digits; the shipped one is used");
    return std::string(kShippedAttributionToken);
  }
  return *token;
}

// A sheet asset of the shipped index with its text read, never null; `file` names where the
// text is, for the messages of a load that fails.
std::shared_ptr<framework::RSDAsset> DescribeShippedSheet(std::string_view name, std::string& file) {
  std::string dataPath;
  std::shared_ptr<framework::RSDAsset> asset = framework::RSDAssetFile::Describe(kSheetIndex, name, &dataPath);
  if (!asset) {
    file = "in " + std::string(kSheetIndex);
    return std::make_shared<framework::RSDAsset>();
  }
  file = (engine::Resources::Root() / engine::Resources::Locate(dataPath).value_or(dataPath)).string();
  if (auto text = engine::Resources::LoadText(dataPath)) {
    asset->SetCachedJsonData(std::move(*text));
  } else {
    engine::Log::Error("The sheet data " + file + " cannot be read");
  }
  return asset;
}

std::optional<services::ML_EVENT_TYPE> ForcedAdMilestone(int count, bool firstSession) {
  using T = services::ML_EVENT_TYPE;
  switch (count) {
  case 6: return firstSession ? T::kp3_force_ad_success_6_s1 : T::kp3_force_ad_success_6;
  case 8: return firstSession ? T::kp3_force_ad_success_8_s1 : T::kp3_force_ad_success_8;
  case 10: return firstSession ? T::kp3_force_ad_success_10_s1 : T::kp3_force_ad_success_10;
  case 12: return firstSession ? T::kp3_force_ad_success_12_s1 : T::kp3_force_ad_success_12;
  default: return std::nullopt;
  }
}

} // namespace

GameContext::GameContext() : BaseContext(framework::MakeResourceLoaders()), debugBuild_(KELVRA_DEBUG_BUILD != 0) {}

GameContext::~GameContext() {
  ownRoutines_.StopAll();
  // Only the stand-in made here is ours to detach; a given one belongs to whoever gave it.
  if (ownsAdsSdk_) {
    if (auto standIn = std::dynamic_pointer_cast<engine::sdk::StandInAdsSdk>(adsSdk_)) standIn->Detach();
  }
}

GameContext* GameContext::Instance() { return dynamic_cast<GameContext*>(framework::BaseContext::Instance()); }

void GameContext::SetSheetAssets(std::shared_ptr<framework::RSDAsset> sheetAsset,
                                 std::shared_ptr<framework::RSDAsset> localizeAsset) {
  sheetAsset_ = std::move(sheetAsset);
  localizeAsset_ = std::move(localizeAsset);
}

services::IAdAdapter& GameContext::Ads() const { return *ads_; }

void GameContext::PreInitialize() {
  // The engine log stays on: it is where bad data and failed loads are reported.
  engine::Application::SetTargetFrameRate(60);
  engine::Application::SetSleepTimeout(engine::Application::NeverSleep);
  sessionStartTime_ = engine::Clock::UtcNow();
  framework::BaseContext::PreInitialize();

  if (auto social = engine::sdk::ISocialSdk::Instance()) social->Init();
  StartAttribution();

  // Sheets the scene did not provide come from the shipped index.
  std::string sheetFile = "given to the context";
  std::string localizeFile = sheetFile;
  if (!sheetAsset_) sheetAsset_ = DescribeShippedSheet("GameData", sheetFile);
  if (!localizeAsset_) localizeAsset_ = DescribeShippedSheet("Localization", localizeFile);
  GameModels::RegisterRecords();
  static_cast<void>(sheetAsset_->Init(this));
  static_cast<void>(localizeAsset_->Init(this));
  // An earlier parse of a given asset counts as well: its rows are what the models read.
  gameDataLoaded_ = sheetAsset_->HasData();
  if (!gameDataLoaded_) {
    engine::Log::Error("The game data sheet " + sheetFile +
                       " did not load: no levels, skins or rooms this run, and the save is not written");
  }
  if (!localizeAsset_->HasData()) engine::Log::Error("The localization sheet " + localizeFile + " did not load");

  framework::ServiceLocator::Register<framework::IPoolService>(std::make_shared<framework::InternalPoolService>());
  framework::ServiceLocator::Register<framework::IGameplayCamera>(std::make_shared<framework::GameplayCamera>());
  framework::ServiceLocator::Register<framework::ILocalizationService>(
      std::make_shared<framework::LocalizationService>(*localizeAsset_));
  framework::ServiceLocator::Register<framework::IAudioService>(std::make_shared<framework::AudioMaster>());
  framework::ServiceLocator::Register<services::IVibrationService>(std::make_shared<services::VibrationSimple>());
  engine::Log::Info("GameContext: pre-initialized");
}

void GameContext::StartAttribution() {
  auto attribution = engine::sdk::IAttributionSdk::Instance();
  if (!attribution) return;
  engine::sdk::AttributionConfig config;
  config.appToken = AttributionToken();
  config.environment =
      debugBuild_ ? engine::sdk::AttributionEnvironment::Sandbox : engine::sdk::AttributionEnvironment::Production;
  config.allowSuppressLogLevel = true;
  config.logLevel = debugBuild_ ? 5 : 7;
  attribution->Start(config);
}

engine::Task<void> GameContext::Initialize() {
  engine::Task<void> base = framework::BaseContext::Initialize();
  co_await base;

  assetCache_ = std::make_shared<framework::ResourceAssetCache>(framework::MakeResourceLoaders());
  if (!spriteRepository_) {
    // The shipped atlases of the previews and icons, on the context's own object.
    spriteRepository_ = Owner()->AddComponent<framework::SpriteRepository>();
    spriteRepository_->SetAtlasSets(framework::SpriteRepository::ReadAtlasSets(kSpriteAtlasSets));
  }
  spriteRepository_->Initialize(framework::DeviceInfo(), assetCache_);

  framework::EventBus::AddListener(framework::EventKey::Rate,
                                   framework::Callback<>::Bind(this, &GameContext::OnRateHandler), true);

  // The models hold the rate levels (empty until step 25) and every repository; the save
  // strategies below need them to exist.
  models_ = std::make_unique<GameModels>(*sheetAsset_);

  auto saveManager = std::make_unique<framework::ConvertibleSaveManager>(&ownRoutines_);
  // Models without the sheet's skins, rooms and levels would write a save that lost them.
  if (!gameDataLoaded_) saveManager->HoldWrites("the game data sheet did not load");
  saveManager->AddSaveLoadStrategy(std::make_shared<GameSaverVer0>(*models_),
                                   std::make_shared<GameLoaderVer0>(*models_));
  saveManager_ = std::move(saveManager);

  if (dialogManager_) dialogManager_->Initialize();
  logger_ = std::make_shared<framework::EngineLogger>();

  if (!analyticsSdk_) analyticsSdk_ = std::make_shared<engine::sdk::StandInAnalyticsSdk>();
  if (debugBuild_) {
    tracker_ = services::NullTracker::Instance();
    remoteConfig_ = std::make_shared<services::NullConfigProvider>();
  } else {
    tracker_ = std::make_shared<services::ReflectionTracker>(
        std::make_shared<services::FirebaseTrackingProvider>(analyticsSdk_));
    remoteConfig_ = std::make_shared<services::FirebaseConfigProvider>(logger_);
  }
  BuildRemoteDefaults();
  models_->RateConfig().ParseConfig("6,15,30");

  // The manager logs a failed load and leaves the models with what it could apply (a
  // fresh player at worst); start-up goes on either way.
  static_cast<void>(saveManager_->Load());
  models_->BindSkinRepository();
  // The player's saved choices hold from the first frame, not only once the settings open.
  ApplySavedSettings();

  if (networkMonitor_) networkMonitor_->StartMonitorInternet();
  adCooldown_ = 25;
  // One back-off for every format: they fail together when the network or the SDK is down.
  adStrategy_ = std::make_shared<services::ExponentialCooldown>(999, 2);

  if (!adsSdk_) {
    auto standIn = engine::sdk::StandInAdsSdk::CreateFromSettings(engine::sdk::AdsPresentation::Headless);
    if (engine::Engine* engine = engine::Engine::TryCurrent()) standIn->Attach(*engine);
    adsSdk_ = standIn;
    ownsAdsSdk_ = true;
  }
  ads_ = std::make_shared<services::IronSourceAdapter>(adsSdk_, services::AdSettings::MediationAppKey());
  ads_->Initialize([this](bool) { BuildAdChains(); });
  subscriptions_.push_back(ads_->Interstitial().OnShowSucceeded.Subscribe(
      [this](const services::AdPlacement&) { InterstitialShowSucceededHandler(); }));

  subscriptions_.push_back(remoteConfig_->OnFetchSuccess().Subscribe([this] { OnRemoteFetchSuccess(); }));
  fetchTask_ = remoteConfig_->Fetch(); // not awaited

  ScheduleDailyNotification();
  CountSession(models_->PlayerData(), engine::Clock::UtcNow());
  SetInitialized(true);
  InitializedFirstDailyRewards();
  // A failed save is logged by the manager and keeps the previous file.
  static_cast<void>(saveManager_->Save());
  engine::Log::Info("GameContext: initialized");
}

void GameContext::BuildRemoteDefaults() {
  auto defaults = std::make_shared<services::CachedDefaultConfig>();
  defaults->SetInt("time_load_startapp", 4)
      .SetString("rate_levels", "6,15,30")
      .SetString("bundle_levels", "20")
      .SetString("bundle_skin", "17")
      .SetString("free_skin", "1")
      .SetInt("bundle_coin", 600)
      .SetBool("replace_replay", true)
      .SetInt("mansion_level", 24)
      .SetFloat("ads_interval", 25)
      .SetString("current_version", KELVRA_GAME_VERSION);
  defaultsTask_ = remoteConfig_->SetDefaultValues(defaults); // not awaited
}

void GameContext::OnRemoteFetchSuccess() {
  const int interval = remoteConfig_->GetValue("ads_interval")->Int();
  adCooldown_ = static_cast<float>(std::clamp(interval, 0, kMaxAdsInterval));
  const std::string rateLevels = remoteConfig_->GetValue("rate_levels")->String();
  models_->RateConfig().ParseConfig(rateLevels);

  using framework::InvariantNumber;
  engine::Log::Info("ads_interval: " + InvariantNumber::ToText(interval));
  engine::Log::Info("rate_levels: " + rateLevels);
  engine::Log::Info("bundle_levels: " + remoteConfig_->GetValue("bundle_levels")->String());
  engine::Log::Info("bundle_skin: " + remoteConfig_->GetValue("bundle_skin")->String());
  engine::Log::Info("bundle_coin: " + InvariantNumber::ToText(remoteConfig_->GetValue("bundle_coin")->Int()));
  engine::Log::Info("mansion_level: " + InvariantNumber::ToText(remoteConfig_->GetValue("mansion_level")->Int()));
  engine::Log::Info("replace_replay: " + InvariantNumber::ToText(remoteConfig_->GetValue("replace_replay")->Boolean()));
  engine::Log::Info("free_skin: " + remoteConfig_->GetValue("free_skin")->String());
}

void GameContext::BuildAdChains() {
  auto chains = services::AdChains::Build(adsSdk_, tracker_, adStrategy_, adStrategy_);
  chains.InstallInto(*ads_);
  services::IBannerAdapter& banner = ads_->Banner();
  services::IInterstitialAdapter& interstitial = ads_->Interstitial();
  services::IRewardVideoAdapter& video = ads_->RewardVideo();
  subscriptions_.push_back(
      banner.OnLoadSucceeded.Subscribe([this](const services::AdPlacement&) { ads_->Banner().Show(); }));
  banner.Load(services::AdPlacement("Banner"), services::BannerSize::Standard, services::BannerPosition::Bottom);
  interstitial.Load();
  video.Load();
  // The auto-request layer loads again after each close.
  subscriptions_.push_back(interstitial.OnClosed.Subscribe([this] { StartInterstitialAdCooldown(); }));
}

void GameContext::ScheduleDailyNotification() {
  services::AndroidNotifier notifier;
  notifier.RequestPermissions();
  notifier.RemoveAllScheduledNotifications();
  notifier.RemoveDisplayedNotification(0);
  services::NotificationRequest request(0);
  request.SetFireTime(services::DailyReminder::FireTimeAfter(engine::Clock::UtcNow()))
      .SetTitle(framework::LocalizeExtensions::Localize("NotiTitle"))
      .SetText(framework::LocalizeExtensions::Localize("NotiContent"))
      .SetRepeatable(true);
  notifier.SendNotification(request);
}

void GameContext::ApplySavedSettings() {
  const game::PlayerData& player = models_->PlayerData();
  if (auto vibration = framework::ServiceLocator::GetService<services::IVibrationService>()) {
    if (player.Vibration) {
      vibration->Enable();
    } else {
      vibration->Disable();
    }
  }
  // Settings volumes are 0 to 100, as the settings screen writes them; the service turns
  // them into the mixer's fractions.
  if (auto audio = framework::ServiceLocator::GetService<framework::IAudioService>()) {
    audio->SetSoundVolume(player.SoundVolume);
    audio->SetMusicVolume(player.MusicVolume);
  }
}

void GameContext::CountSession(game::PlayerData& player, engine::UtcTime now) {
  if (player.SessionCount > 1 || player.FirstOpenTime + std::chrono::minutes(30) <= now) ++player.SessionCount;
}

void GameContext::InitializedFirstDailyRewards() {
  if (models_->LevelProgression().CurrentStageId() == 1 && !models_->PlayerData().IsShowDailyRewards)
    timeStartForDailyFirstRewards = engine::Clock::UtcNow();
}

void GameContext::OnRateHandler() {
  models_->PlayerData().Rated = true;
  static_cast<void>(saveManager_->Save()); // logged there; the previous file stays
}

void GameContext::InterstitialShowSucceededHandler() {
  game::PlayerData& player = models_->PlayerData();
  player.ForcedAdCount += 1;
  if (auto milestone = ForcedAdMilestone(player.ForcedAdCount, false))
    tracker_->LogMachineLearningEvent(services::ML_EVENT(*milestone));
  if (player.FirstSession()) {
    player.ForcedAdCountS1 += 1;
    if (auto milestone = ForcedAdMilestone(player.ForcedAdCountS1, true))
      tracker_->LogMachineLearningEvent(services::ML_EVENT(*milestone));
  }
}

void GameContext::StartInterstitialAdCooldown() {
  // Overlapping cooldowns each end on their own; none cancels another.
  static_cast<void>(ownRoutines_.Start(_AdCooldown(adCooldown_)));
}

engine::Task<void> GameContext::_AdCooldown(float seconds) {
  models_->PlayerData().CanShowForceAd = false;
  engine::Task<void> wait = engine::Delay(static_cast<double>(seconds) * 1000.0);
  co_await wait;
  // Loading a save replaces the player data: set the flag on the current one.
  models_->PlayerData().CanShowForceAd = true;
}

void GameContext::OnQuit() {
  framework::BaseContext::OnQuit();
  if (!models_) return;
  const auto played = engine::Clock::UtcNow() - sessionStartTime_;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(played).count() % 60;
  models_->PlayerData().PlaySecs = seconds;
  tracker_->SetUserProperties(services::USER_PROPERTIES(services::USER_PROPERTIES_TYPE::time_play,
                                                        framework::InvariantNumber::ToText(seconds)));
  // Nothing more can be done at quit: the failure is logged there, and the file of the last
  // good write stays.
  static_cast<void>(engine::Preferences::Save());
}

void GameContext::OnPause(bool pause) {
  framework::BaseContext::OnPause(pause);
  if (ads_) ads_->SetPause(pause);
}

void GameContext::OnFocus(bool hasFocus) {
  framework::BaseContext::OnFocus(hasFocus);
  if (!hasFocus && saveManager_) {
    // Both log their own failures and keep the previous files; the next focus loss or the
    // quit tries again.
    static_cast<void>(saveManager_->Save());
    static_cast<void>(engine::Preferences::Save());
  }
}

} // namespace game
