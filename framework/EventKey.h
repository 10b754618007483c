#pragma once

namespace framework {

// The keys broadcast on the EventBus. The text is what travels, so it must never change.
struct EventKey {
  static constexpr const char* LevelComplete = "lvcom";
  static constexpr const char* StartPlaying = "stplaying";
  static constexpr const char* StopPlaying = "stopplaying";
  // A screen flow outside the levels starts; its name (text), e.g. "Mansion".
  static constexpr const char* StartFlow = "stflow";
  static constexpr const char* GameOver = "gover";
  static constexpr const char* ShowHint = "shhint";
  static constexpr const char* UseHelp = "usehelp";
  static constexpr const char* NextLevel = "nextLevel";
  static constexpr const char* Restart = "restart";
  static constexpr const char* CleanupTask = "cltask";
  static constexpr const char* ExitScene = "exsce";
  static constexpr const char* ShowDailyReward = "shdr";
  static constexpr const char* HideDailyReward = "hidedr";
  // The only key with a permanent listener (the game context).
  static constexpr const char* Rate = "rate";
  // Currency type, amount (float), location (text), product id (text).
  static constexpr const char* SourceCurrency = "sourcur";
  static constexpr const char* ConsumeCurrency = "consucur";
  static constexpr const char* AddStatus = "AddStatus";
  static constexpr const char* RemoveStatus = "RemoveStatus";
  static constexpr const char* BeforeHit = "begincal";
  static constexpr const char* AfterHit = "damresult";
};

} // namespace framework
