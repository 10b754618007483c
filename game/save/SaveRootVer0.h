#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "framework/localization/Language.h"
#include "framework/save/ISaveRoot.h"
#include "game/currency/Currency.h"

namespace game {

// The records of save version 0. Members are written in declaration order under their own
// names; a member the file leaves out keeps its default.

struct SkinSave {
  std::string Id;
  bool Unlock = false;
};

struct PetSave {
  std::string Id;
  bool Unlock = false;
};

struct CurrencySave {
  CurrencyType Type = CurrencyType::Gold;
  int Amount = 0;
};

struct RenterSave {
  std::string Id;
};

struct RentRoomSave {
  std::string Id;
  bool Unlock = false;
  std::vector<RenterSave> Renters;
};

struct DecorSave {
  std::string Id;
  bool IsDecorated = false;
};

struct DecorRoomSave {
  std::string Id;
  bool Unlock = false;
  std::vector<DecorSave> Decors;
};

struct PlayerSave {
  float SoundVolume = 100;
  float MusicVolume = 100;
  bool Vibration = true;
  int CurrentStageId = 1;
  int SessionCount = 0;
  std::int64_t PlaySecs = 0;
  std::string SelectedSkinId = "0";
  int ReplayCount = 0;
  // "M/d/yyyy HH:mm", UTC.
  std::string lastTimePlayGame;
  // Decimal text of the packed binary date.
  std::string FirstOpenTime;
  int ForcedAdCount = 0;
  std::vector<SkinSave> SkinSaves;
  std::vector<PetSave> PetSaves;
  std::vector<CurrencySave> CurrencySaves;
  std::vector<RentRoomSave> RentRooms;
  std::vector<DecorRoomSave> DecorRooms;
  bool IsDailyRewardsClaim = false;
  bool IsShowDailyRewardsSecondTime = false;
  framework::Language LanguageCurrent = framework::Language::Afrikaans;
  bool FirstSetLanguageOK = false;
  bool IsShowNotificationButtonSkinOnHome = false;
  bool Rated = false;
};

class SaveRootVer0 : public framework::ISaveRoot {
public:
  // Empty only for a file whose record was null, until FixNullSaveContainers.
  std::optional<game::PlayerSave> PlayerSave{std::in_place};

  int SaveRootVersion() const override { return 0; }
  void FixNullSaveContainers() override;
  nlohmann::ordered_json ToJson() const override;
  [[nodiscard]] bool FromJson(const nlohmann::ordered_json& json, std::string& problem) override;
};

// The date form of lastTimePlayGame: month and day without leading zeros, four-digit year,
// 24-hour clock ("5/3/2024 15:07").
std::string FormatLastPlayTime(engine::UtcTime time);
[[nodiscard]] std::optional<engine::UtcTime> ParseLastPlayTime(std::string_view text);

} // namespace game
