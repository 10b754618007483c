#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Clock.h"
#include "framework/localization/Language.h"

namespace game {

// The player's mutable state. The save loader builds a fresh one from the file and the
// saver writes it back; everything else changes the fields in place.
class PlayerData {
public:
  PlayerData();

  bool CanShowForceAd = true;
  int CurrentLevelId = 1;
  std::string SelectedSkinId = "0";
  int SessionCount = 1;
  float SoundVolume = 0;
  float MusicVolume = 0;
  bool Vibration = false;
  // Seconds part (0 to 59) of the last session's length.
  std::int64_t PlaySecs = 0;
  int ReplayCount = 0;
  engine::UtcTime FirstOpenTime;
  // Base of the mansion and renter level thresholds.
  int OffsetOptionsHorizontal = 20;
  framework::Language languageDefault = framework::Language::English;
  bool IsShowNotificationButtonSkinOnHome = false;
  // This run only.
  int ForcedAdCountS1 = 0;
  int ForcedAdCount = 0;
  engine::UtcTime LastTimePlayGame;
  // Saved as IsDailyRewardsClaim.
  bool IsShowDailyRewards = false;
  bool IsShowDailyRewardsSecondTime = false;
  framework::Language LanguageCurrent = framework::Language::Afrikaans;
  bool FirstSetLanguageOK = false;
  bool Rated = false;

  bool FirstSession() const { return SessionCount < 2; }
  int FirstCollectDueLevel() const { return OffsetOptionsHorizontal + 8; }
  int FirstClaimSkinFree() const { return 4; }
  // Levels offset+5, then every sixth level after it.
  bool ShowRenter(int levelId) const { return EveryStepFrom(levelId, OffsetOptionsHorizontal + 5); }
  // Levels offset+8, then every sixth level after it.
  bool ShowRentDue() const { return EveryStepFrom(CurrentLevelId, OffsetOptionsHorizontal + 8); }
  bool ShowForceAds() const { return CurrentLevelId > 1; }
  bool ShowButtonHomeIntoLevelCompeteView() const { return CurrentLevelId > 5; }
  bool UnlockTabPet() const { return CurrentLevelId >= OffsetOptionsHorizontal + 4; }
  bool IsReplayed() const { return ReplayCount > 0; }

private:
  static bool EveryStepFrom(int level, int first) {
    // In 64 bits: a huge offset must not overflow the difference.
    const std::int64_t diff = static_cast<std::int64_t>(level) - first;
    return diff == 0 || (diff > 0 && diff % 6 == 0);
  }
};

} // namespace game
