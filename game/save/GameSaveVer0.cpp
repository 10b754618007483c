/*
 * Copies the live game state into a version 0 record, and puts a loaded record back into the
 * models. Saving builds a whole PlayerSave and then moves it into the root. Loading replaces the
 * player data object first, then applies level, skins, currencies, pets and rooms to models that
 * already exist. Skins, pets, rooms and decor are only ever switched on by a load, so an entry
 * saved as locked leaves its model as it was. Skins, pets, renters, rooms and decor whose id is
 * not found are skipped, and the rest of the file still loads.
 */
#include "game/save/GameSaveVer0.h"

#include <algorithm>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "framework/utils/DateTimeExtension.h"
#include "framework/utils/InvariantNumber.h"
#include "game/context/GameModels.h"

namespace game {

// Saver and loader both take their settings from here, so a change affects how existing files are
// read as well as how new ones are written.
engine::SaveFileSettings SaveSettingsVer0::SaveGameSettings() {
  engine::SaveFileSettings settings;
  settings.formatter = engine::SaveFormatter::Json;
  settings.encrypt = true;
  return settings;
}

GameSaverVer0::GameSaverVer0(GameModels& context) : BaseGameSaver(context) {
  AddSaveStrategy(std::make_shared<PlayerSaverVer0>());
}

GameLoaderVer0::GameLoaderVer0(GameModels& context) : BaseGameLoader(context) {
  AddLoadStrategy(std::make_shared<PlayerLoaderVer0>());
}

void PlayerSaverVer0::Save(int /*version*/, SaveRootVer0& root, GameModels& context) {
  const PlayerData& data = context.PlayerData();
  const LevelProgression& progression = context.LevelProgression();

  game::PlayerSave save;
  // The saved level comes from the progression and not from data.CurrentLevelId; which of its two
  // numbers is written depends on whether the current level is the selected one.
  save.CurrentStageId =
      progression.IsSelectCurrentLevel() ? progression.CurrentStageId() : progression.CurrentSelectLevelId();
  save.SessionCount = data.SessionCount;
  save.SelectedSkinId = data.SelectedSkinId.empty() ? "0" : data.SelectedSkinId;
  save.SoundVolume = data.SoundVolume;
  save.MusicVolume = data.MusicVolume;
  save.Vibration = data.Vibration;
  save.PlaySecs = data.PlaySecs;
  save.ReplayCount = data.ReplayCount;
  // Writes the moment of saving. data.LastTimePlayGame is left alone, so it still holds the
  // earlier time for the rest of this run.
  save.lastTimePlayGame = FormatLastPlayTime(engine::Clock::UtcNow());
  save.IsDailyRewardsClaim = data.IsShowDailyRewards;
  save.IsShowDailyRewardsSecondTime = data.IsShowDailyRewardsSecondTime;
  save.LanguageCurrent = data.LanguageCurrent;
  save.FirstSetLanguageOK = data.FirstSetLanguageOK;
  save.IsShowNotificationButtonSkinOnHome = data.IsShowNotificationButtonSkinOnHome;
  // Stored as text that FirstOpenFrom parses back as a 64-bit integer, unlike the readable date in
  // lastTimePlayGame.
  save.FirstOpenTime = framework::DateTimeExtension::ToUniversalBinaryString(data.FirstOpenTime);
  save.Rated = data.Rated;
  save.ForcedAdCount = data.ForcedAdCount;

  for (const auto& skin : context.SkinRepository().Skins())
    save.SkinSaves.push_back({skin->Id(), skin->IsUnlocked()});
  for (const auto& pet : context.PetRepository().Pets())
    save.PetSaves.push_back({pet->Id(), pet->IsUnlocked()});
  for (const Currency* currency : context.CurrencyRepo().Currencies())
    save.CurrencySaves.push_back({currency->Type(), currency->TotalAmount()});
  for (const RentRoom& room : context.RenterManager().Rooms()) {
    RentRoomSave roomSave{room.Id(), room.IsUnlocked(), {}};
    for (const Renter& renter : room.Renters())
      roomSave.Renters.push_back({renter.Id()});
    save.RentRooms.push_back(std::move(roomSave));
  }
  for (const DecorRoom& room : context.MansionManager().DecorRooms()) {
    DecorRoomSave roomSave{room.Id(), room.IsUnlocked(), {}};
    for (const Decor& decor : room.Decors())
      roomSave.Decors.push_back({decor.Id(), decor.IsDecorated()});
    save.DecorRooms.push_back(std::move(roomSave));
  }
  root.PlayerSave = std::move(save);
}

namespace {

// Text that is no integer, or an integer FromBinary cannot turn into a time, gives the present
// moment instead of failing the load.
engine::UtcTime FirstOpenFrom(const std::string& text) {
  std::int64_t packed = 0;
  if (framework::InvariantNumber::TryParse(text, packed)) {
    if (auto time = framework::DateTimeExtension::FromBinary(packed)) return *time;
  }
  return engine::Clock::UtcNow();
}

// Levels run from 1 to the highest released one; a file from other sheets (or edited by hand)
// must not point past them. Without any level row (sheets that did not load) there is no
// highest level to hold the saved one against, and it is kept.
int ClampLevel(int level, int numberOfLevels) {
  // The count is one more than the highest level: a count of 31 allows levels 1 to 30, so a saved
  // 45 loads as 30 and a saved 0 as 1. Counts of 1 or less must leave here, because std::clamp
  // requires an upper bound that is not below the lower one.
  if (numberOfLevels <= 1) return std::max(1, level);
  const int highest = numberOfLevels - 1;
  const int clamped = std::clamp(level, 1, highest);
  if (clamped != level) {
    engine::Log::Warning("Saved level " + std::to_string(level) + " is outside the released levels, loading " +
                         std::to_string(clamped));
  }
  return clamped;
}

} // namespace

void PlayerLoaderVer0::Load(int /*version*/, SaveRootVer0& root, GameModels& context, bool firstLoad) {
  // Without a record the player data starts from its defaults, and the other models are not
  // touched.
  if (!root.PlayerSave) {
    context.SetPlayerData(std::make_unique<PlayerData>());
    if (firstLoad) context.PlayerData().FirstOpenTime = engine::Clock::UtcNow();
    return;
  }
  game::PlayerSave& save = *root.PlayerSave;
  if (save.SelectedSkinId.empty()) save.SelectedSkinId = "0";

  auto data = std::make_unique<PlayerData>();
  data->SelectedSkinId = save.SelectedSkinId;
  data->CurrentLevelId = save.CurrentStageId;
  data->SessionCount = save.SessionCount;
  data->SoundVolume = save.SoundVolume;
  data->MusicVolume = save.MusicVolume;
  data->Vibration = save.Vibration;
  data->PlaySecs = save.PlaySecs;
  data->ReplayCount = save.ReplayCount;
  data->IsShowDailyRewards = save.IsDailyRewardsClaim;
  data->IsShowDailyRewardsSecondTime = save.IsShowDailyRewardsSecondTime;
  data->LanguageCurrent = save.LanguageCurrent;
  data->FirstSetLanguageOK = save.FirstSetLanguageOK;
  data->IsShowNotificationButtonSkinOnHome = save.IsShowNotificationButtonSkinOnHome;
  data->FirstOpenTime = FirstOpenFrom(save.FirstOpenTime);
  data->Rated = save.Rated;
  data->ForcedAdCount = save.ForcedAdCount;
  // The context takes over the object here, so data must not be used afterwards and the player is
  // reached through the context. Any reference to the previous player data taken before this call
  // must not be kept.
  context.SetPlayerData(std::move(data));
  PlayerData& player = context.PlayerData();

  // On a first load the present moment overrules whatever first-open time the file held.
  if (firstLoad) player.FirstOpenTime = engine::Clock::UtcNow();

  // Replaces the unclamped level copied above. Player data and progression have to receive the
  // same number, or they would disagree about the current level.
  const int level = ClampLevel(save.CurrentStageId, context.LevelProgression().NumberOfLevels());
  player.CurrentLevelId = level;
  context.LevelProgression().SetCurrentLevelId(level);

  SkinRepository& skins = context.SkinRepository();
  // An id without a runtime gives null, which GetSkinRuntime has already logged.
  for (const SkinSave& skinSave : save.SkinSaves) {
    if (auto skin = skins.GetSkinRuntime(skinSave.Id); skin && skinSave.Unlock) skin->Unlock();
  }
  for (const CurrencySave& currencySave : save.CurrencySaves) {
    context.CurrencyRepo().SetAmount(currencySave.Type, static_cast<float>(currencySave.Amount));
  }
  PetRepository& pets = context.PetRepository();
  for (const PetSave& petSave : save.PetSaves) {
    if (auto pet = pets.GetPetRuntime(petSave.Id); pet && petSave.Unlock) pet->Unlock();
  }
  // Runs whatever the saved flags say: a skin with neither a coin nor an ad price ends up unlocked
  // even if the file lists it as locked or does not list it at all. The pets below follow the same
  // rule.
  for (const auto& skin : skins.Skins())
    if (skin->Free()) skin->Unlock();
  for (const auto& pet : pets.Pets())
    if (pet->Free()) pet->Unlock();

  for (const RentRoomSave& roomSave : save.RentRooms) {
    RentRoom* room = context.RenterManager().GetRoom(roomSave.Id);
    if (room == nullptr) {
      engine::Log::Warning("Save: rent room " + roomSave.Id + " is not in the sheet, skipped");
      continue;
    }
    if (roomSave.Unlock) room->SetUnlocked(true);
    // Renters are added whether or not the room was saved as unlocked. Get logs an id missing from
    // the renter sheet and returns null, so that renter is left out.
    for (const RenterSave& renterSave : roomSave.Renters) {
      if (auto row = context.RenterRepo().Get(renterSave.Id)) room->AddRenter(Renter(row));
    }
  }
  for (const DecorRoomSave& roomSave : save.DecorRooms) {
    DecorRoom* room = context.MansionManager().GetRoom(roomSave.Id);
    if (room == nullptr) {
      engine::Log::Warning("Save: decor room " + roomSave.Id + " is not in the sheet, skipped");
      continue;
    }
    if (roomSave.Unlock) room->Unlock();
    for (const DecorSave& decorSave : roomSave.Decors) {
      // Decor is looked up inside its own room, so an entry filed under a different room is
      // skipped rather than applied elsewhere.
      Decor* decor = room->GetDecor(decorSave.Id);
      if (decor == nullptr) {
        engine::Log::Warning("Save: decor " + decorSave.Id + " is not in room " + roomSave.Id + ", skipped");
        continue;
      }
      if (decorSave.IsDecorated) decor->Decorate();
    }
  }

  // An empty or unreadable time leaves LastTimePlayGame at the moment the new PlayerData was
  // constructed.
  if (!save.lastTimePlayGame.empty()) {
    if (auto time = ParseLastPlayTime(save.lastTimePlayGame)) player.LastTimePlayGame = *time;
  }
  // Has to follow the copy of LanguageCurrent: until FirstSetLanguageOK is set, the stored
  // language is overridden by languageDefault, which is English in a fresh PlayerData.
  if (!save.FirstSetLanguageOK) player.LanguageCurrent = player.languageDefault;
}

} // namespace game
