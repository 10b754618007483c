#pragma once

#include <memory>
#include <vector>

#include "engine/async/RoutineRunner.h"
#include "engine/core/Clock.h"
#include "framework/context/BaseContext.h"
#include "framework/data/RSDAsset.h"
#include "framework/save/ISaveManager.h"
#include "framework/services/ILogger.h"
#include "game/context/GameModels.h"
#include "services/ads/IAdAdapter.h"
#include "services/analytics/IAnalyticTracker.h"
#include "services/remoteconfig/IConfigProvider.h"

namespace engine::sdk {
class IAdsSdk;
class IAnalyticsSdk;
} // namespace engine::sdk

namespace framework {
class DialogManager;
class IAssetCache;
class SpriteRepository;
} // namespace framework

namespace services {
class IRequestStrategy;
class NetworkMonitor;
class IronSourceAdapter;
} // namespace services

namespace game {

// The game's composition root: one context through every scene change. It registers the
// shared services, builds the data models from the game-data sheet, loads the save,
// builds the ad, analytics, remote-configuration and notification services, and reacts
// to pause, focus and quit.
class GameContext : public framework::BaseContext {
public:
  GameContext();
  ~GameContext() override;

  // The surviving context, or null.
  static GameContext* Instance();

  // What the scene provides, set before the first frame. Sheets left unset are read from
  // the shipped sheet index ("Data/SheetAssets"). A null monitor or dialog manager is
  // simply not used; without a sprite repository the context makes one over the shipped
  // atlas sets ("Data/SpriteAtlasSets.json").
  void SetSheetAssets(std::shared_ptr<framework::RSDAsset> sheetAsset,
                      std::shared_ptr<framework::RSDAsset> localizeAsset);
  void SetNetworkMonitor(services::NetworkMonitor* monitor) { networkMonitor_ = monitor; }
  void SetDialogManager(framework::DialogManager* dialogManager) { dialogManager_ = dialogManager; }
  void SetSpriteRepository(framework::SpriteRepository* repository) { spriteRepository_ = repository; }
  // The ad and analytics SDKs the services sit on; unset: the stand-ins from the settings.
  void SetAdsSdk(std::shared_ptr<engine::sdk::IAdsSdk> sdk) { adsSdk_ = std::move(sdk); }
  void SetAnalyticsSdk(std::shared_ptr<engine::sdk::IAnalyticsSdk> sdk) { analyticsSdk_ = std::move(sdk); }
  // A debug build uses the null tracker and the null remote configuration.
  void SetDebugBuild(bool debugBuild) { debugBuild_ = debugBuild; }
  bool DebugBuild() const { return debugBuild_; }

  GameModels& Models() const { return *models_; }
  RoomRepository& RoomRepo() const { return models_->RoomRepo(); }
  RenterRepository& RenterRepo() const { return models_->RenterRepo(); }
  DecorRepository& DecorRepo() const { return models_->DecorRepo(); }
  SheetRepository<ImageData>& ImageRepo() const { return models_->ImageRepo(); }
  SheetRepository<ActorData>& ActorRepo() const { return models_->ActorRepo(); }
  WorldRepository& WorldRepo() const { return models_->WorldRepo(); }
  game::PlayerData& PlayerData() const { return models_->PlayerData(); }
  game::LevelProgression& LevelProgression() const { return models_->LevelProgression(); }
  CurrencyRepository& CurrencyRepo() const { return models_->CurrencyRepo(); }
  game::SkinRepository& SkinRepository() const { return models_->SkinRepository(); }
  game::PetRepository& PetRepository() const { return models_->PetRepository(); }
  game::RenterManager& RenterManager() const { return models_->RenterManager(); }
  game::MansionManager& MansionManager() const { return models_->MansionManager(); }
  game::LuckyGiftRepository& LuckyGiftRepository() const { return models_->LuckyGiftRepository(); }
  game::DailyRewardsRepository& DailyRewardsRepository() const { return models_->DailyRewardsRepository(); }
  game::LevelConfig& RateConfig() const { return models_->RateConfig(); }
  IConfigRepository& ConfigRepository() const { return models_->ConfigRepository(); }
  const std::shared_ptr<framework::ILogger>& Logger() const { return logger_; }
  services::IAdAdapter& Ads() const;
  framework::ISaveManager& SaveManager() const { return *saveManager_; }
  const std::shared_ptr<services::IAnalyticTracker>& Tracker() const { return tracker_; }
  const std::shared_ptr<services::IConfigProvider>& RemoteConfig() const { return remoteConfig_; }
  framework::DialogManager* DialogManager() const { return dialogManager_; }
  framework::SpriteRepository* SpriteRepository() const { return spriteRepository_; }
  bool HasModels() const { return models_ != nullptr; }
  // False when the game-data sheet did not parse: the models then hold no levels, skins or
  // rooms, and the save is never written this run.
  bool GameDataLoaded() const { return gameDataLoaded_; }

  // A start more than half an hour after the first open begins a new session; from the
  // second session on every start does.
  static void CountSession(game::PlayerData& player, engine::UtcTime now);

  // When the first daily-rewards offer starts counting down.
  engine::UtcTime timeStartForDailyFirstRewards{};
  // Seconds between the end of one interstitial and the next forced one.
  float AdCooldown() const { return adCooldown_; }

protected:
  void PreInitialize() override;
  engine::Task<void> Initialize() override;
  void OnQuit() override;
  void OnPause(bool pause) override;
  void OnFocus(bool hasFocus) override;

private:
  void OnRateHandler();
  void InterstitialShowSucceededHandler();
  void InitializedFirstDailyRewards();
  // Vibration and the sound and music volumes, as the loaded save has them.
  void ApplySavedSettings();
  void StartInterstitialAdCooldown();
  engine::Task<void> _AdCooldown(float seconds);
  void BuildRemoteDefaults();
  void OnRemoteFetchSuccess();
  void BuildAdChains();
  void ScheduleDailyNotification();
  void StartAttribution();

  std::shared_ptr<framework::RSDAsset> sheetAsset_;
  std::shared_ptr<framework::RSDAsset> localizeAsset_;
  services::NetworkMonitor* networkMonitor_ = nullptr;
  framework::DialogManager* dialogManager_ = nullptr;
  framework::SpriteRepository* spriteRepository_ = nullptr;
  std::shared_ptr<engine::sdk::IAdsSdk> adsSdk_;
  bool ownsAdsSdk_ = false;
  std::shared_ptr<engine::sdk::IAnalyticsSdk> analyticsSdk_;
  bool debugBuild_;
  bool gameDataLoaded_ = false;

  std::unique_ptr<GameModels> models_;
  std::shared_ptr<framework::IAssetCache> assetCache_;
  std::shared_ptr<framework::ILogger> logger_;
  std::unique_ptr<framework::ISaveManager> saveManager_;
  std::shared_ptr<services::IAnalyticTracker> tracker_;
  std::shared_ptr<services::IConfigProvider> remoteConfig_;
  std::shared_ptr<services::IronSourceAdapter> ads_;
  std::shared_ptr<services::IRequestStrategy> adStrategy_;
  std::vector<engine::Subscription> subscriptions_;
  engine::Task<void> defaultsTask_;
  engine::Task<void> fetchTask_;

  float adCooldown_ = 25;
  engine::UtcTime sessionStartTime_{};
  // The context's own routines: no scene exit stops the ad cooldown.
  engine::RoutineRunner ownRoutines_;
};

} // namespace game
