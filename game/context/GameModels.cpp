/*
 * Builds the game's data repositories and runtime managers from one parsed sheet, then keeps them
 * in step with the current level. The sheet-backed repositories come first because the managers
 * and the daily rewards are constructed from their records. After construction, a level change
 * flows from the level progression through one subscription to both room managers and into the
 * player data.
 */
#include "game/context/GameModels.h"

#include <limits>
#include <string>

#include "framework/data/RSDAsset.h"

namespace game {

void GameModels::RegisterRecords() {
  RegisterSheetRecords();
  RegisterSheetConfigRecord();
}

GameModels::GameModels(framework::RSDAsset& sheet) : playerData_(std::make_unique<game::PlayerData>()) {
  configRepository_ = std::make_unique<GoogleSheetConfigRepository>(sheet);
  luckyGiftRepository_ = std::make_unique<game::LuckyGiftRepository>(sheet.GetSheet<LuckyGiftData>());
  skinRepository_ = std::make_unique<game::SkinRepository>(sheet.GetSheet<SkinData>());
  petRepository_ = std::make_unique<game::PetRepository>(sheet.GetSheet<PetData>());
  actorRepo_ = std::make_unique<SheetRepository<ActorData>>(sheet.GetSheet<ActorData>());
  worldRepo_ = std::make_unique<WorldRepository>(sheet.GetSheet<WorldData>());
  imageRepo_ = std::make_unique<SheetRepository<ImageData>>(sheet.GetSheet<ImageData>());
  decorRepo_ = std::make_unique<DecorRepository>(sheet.GetSheet<DecorData>());
  renterRepo_ = std::make_unique<RenterRepository>(sheet.GetSheet<RenterData>());
  roomRepo_ = std::make_unique<RoomRepository>(sheet.GetSheet<RoomData>());
  // Rooms and renters must already be loaded here: this manager takes the room records, the next
  // one the same rooms plus the decor records.
  renterManager_ = std::make_unique<game::RenterManager>(roomRepo_->Records(), renterRepo_->Count());

  // The sheet holds the id as a number; the rows name it as decimal text.
  const auto decorFree = configRepository_->GetValue(ConfigKey::DecorFisrtFree);
  // A missing setting gives the id "0"; a value of 12 gives "12".
  const std::string decorFreeId = std::to_string(decorFree ? decorFree->Int() : 0);
  mansionManager_ = std::make_unique<game::MansionManager>(roomRepo_->Records(), decorRepo_->Records(), decorFreeId);

  currencyRepo_ = std::make_unique<CurrencyRepository>();
  currencyRepo_->AddCurrency(std::make_unique<Currency>("coin", CurrencyType::Gold, std::numeric_limits<float>::max()));

  levelProgression_ = std::make_unique<game::LevelProgression>(worldRepo_->Count());
  // The handler captures this, which stays valid because the class can be neither copied nor
  // assigned.
  levelChanged_ =
      levelProgression_->OnChangeCurrentLevel().Subscribe([this](int level) { ChangeCurrentLevelHandler(level); });

  dailyRewardsRepository_ = std::make_unique<game::DailyRewardsRepository>(
      sheet.GetSheet<DailyRewardsData>(), skinRepository_->Skins(), *skinRepository_, *configRepository_);
}

void GameModels::SetPlayerData(std::unique_ptr<game::PlayerData> playerData) {
  // Null keeps the current data. Otherwise the old object is destroyed, so references taken
  // earlier from PlayerData() must not be kept.
  if (playerData) playerData_ = std::move(playerData);
}

void GameModels::BindSkinRepository() {
  // playerData_ is read when the callback runs, not when it is bound, so a later SetPlayerData is
  // respected.
  skinRepository_->Bind([this](bool show) { playerData_->IsShowNotificationButtonSkinOnHome = show; }, *currencyRepo_);
}

void GameModels::ChangeCurrentLevelHandler(int level) {
  // With NumberOfLevels() at 50, level 50 goes through while 51 unlocks nothing and leaves
  // CurrentLevelId unchanged.
  if (level > levelProgression_->NumberOfLevels()) return;
  mansionManager_->UnlockRooms(level);
  renterManager_->UnlockRooms(level);
  playerData_->CurrentLevelId = level;
}

} // namespace game
