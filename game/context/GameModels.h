#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "game/config/SheetConfig.h"
#include "game/currency/Currency.h"
#include "game/data/SheetRecords.h"
#include "game/mansion/MansionManager.h"
#include "game/mansion/RenterManager.h"
#include "game/player/LevelProgression.h"
#include "game/player/PlayerData.h"
#include "game/repositories/Repositories.h"
#include "game/repositories/SheetRepository.h"

namespace framework {
class RSDAsset;
}

namespace game {

// The game's data and runtime models, built from the game-data sheet in the order the game
// context needs them. The context owns one for the run; the save strategies read and
// restore it. Nothing here is rebuilt after construction except the player data, which
// the save loader replaces.
class GameModels {
public:
  // The sheet must outlive the models (the configuration reads it on every access).
  explicit GameModels(framework::RSDAsset& sheet);
  // Registers every record type of the game-data sheet with the sheet reader.
  static void RegisterRecords();

  GameModels(const GameModels&) = delete;
  GameModels& operator=(const GameModels&) = delete;

  game::LevelConfig& RateConfig() { return rateConfig_; }
  IConfigRepository& ConfigRepository() const { return *configRepository_; }
  game::LuckyGiftRepository& LuckyGiftRepository() const { return *luckyGiftRepository_; }
  game::SkinRepository& SkinRepository() const { return *skinRepository_; }
  game::PetRepository& PetRepository() const { return *petRepository_; }
  SheetRepository<ActorData>& ActorRepo() const { return *actorRepo_; }
  WorldRepository& WorldRepo() const { return *worldRepo_; }
  SheetRepository<ImageData>& ImageRepo() const { return *imageRepo_; }
  DecorRepository& DecorRepo() const { return *decorRepo_; }
  RenterRepository& RenterRepo() const { return *renterRepo_; }
  RoomRepository& RoomRepo() const { return *roomRepo_; }
  game::RenterManager& RenterManager() const { return *renterManager_; }
  game::MansionManager& MansionManager() const { return *mansionManager_; }
  CurrencyRepository& CurrencyRepo() const { return *currencyRepo_; }
  game::LevelProgression& LevelProgression() const { return *levelProgression_; }
  game::DailyRewardsRepository& DailyRewardsRepository() const { return *dailyRewardsRepository_; }

  // Defaults until the save loader installs the player's own.
  game::PlayerData& PlayerData() const { return *playerData_; }
  void SetPlayerData(std::unique_ptr<game::PlayerData> playerData);

  // After the save is loaded: the skin repository's home-screen marker goes to whichever
  // player data is current.
  void BindSkinRepository();

private:
  void ChangeCurrentLevelHandler(int level);

  game::LevelConfig rateConfig_;
  std::unique_ptr<IConfigRepository> configRepository_;
  std::unique_ptr<game::LuckyGiftRepository> luckyGiftRepository_;
  std::unique_ptr<game::SkinRepository> skinRepository_;
  std::unique_ptr<game::PetRepository> petRepository_;
  std::unique_ptr<SheetRepository<ActorData>> actorRepo_;
  std::unique_ptr<WorldRepository> worldRepo_;
  std::unique_ptr<SheetRepository<ImageData>> imageRepo_;
  std::unique_ptr<DecorRepository> decorRepo_;
  std::unique_ptr<RenterRepository> renterRepo_;
  std::unique_ptr<RoomRepository> roomRepo_;
  std::unique_ptr<game::RenterManager> renterManager_;
  std::unique_ptr<game::MansionManager> mansionManager_;
  std::unique_ptr<CurrencyRepository> currencyRepo_;
  std::unique_ptr<game::LevelProgression> levelProgression_;
  std::unique_ptr<game::DailyRewardsRepository> dailyRewardsRepository_;
  std::unique_ptr<game::PlayerData> playerData_;
  engine::Subscription levelChanged_;
};

} // namespace game
