#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/vibration/VibrationSdk.h"

namespace engine::sdk {

struct VibrationSdkOptions {
  bool hasVibrator = true;
  // Longer requests are cut to this; negative ones count as 0.
  std::int64_t maxDurationMs = 5000;
  // What the phone's default vibration lasts.
  std::int64_t defaultDurationMs = 400;
};

// The vibration plug-in stand-in. Nothing buzzes on a desktop: every call goes to the
// journal (sdk "vibration") with the length it would have had, and the stand-in keeps
// whether a vibration would still be running on engine::Clock. Without a vibrator the
// calls are journaled and do nothing else.
//
// Script JSON (every key optional): {"hasVibrator": bool, "maxDurationMs": int,
// "defaultDurationMs": int}.
class StandInVibrationSdk final : public IVibrationSdk {
public:
  static constexpr std::string_view JournalName = "vibration";
  static constexpr std::string_view ScriptFileName = "vibration-sdk.json";
  static constexpr std::int64_t StrongPulseMs = 100;
  static constexpr std::int64_t WeakPulseMs = 50;

  explicit StandInVibrationSdk(VibrationSdkOptions options = {}, SdkJournal& journal = SdkJournal::Shared());

  void Init() override;
  void Vibrate(std::int64_t milliseconds) override;
  void VibrateDefault() override;
  void VibratePeek() override;
  void VibratePop() override;
  void Cancel() override;
  bool HasVibrator() override;

  // A malformed script logs an error naming `source` and changes nothing.
  bool ApplyScript(const nlohmann::json& script, std::string_view source);
  [[nodiscard]] bool LoadScriptFile(const std::filesystem::path& path);
  static std::filesystem::path DefaultScriptPath();

  const VibrationSdkOptions& Options() const { return options_; }
  void SetHasVibrator(bool has) { options_.hasVibrator = has; }
  bool Initialized() const { return initialized_; }
  // A vibration started and neither cancelled nor over on the clock.
  bool IsVibrating() const;
  // The length of the last vibration started (0 before any).
  std::int64_t LastDurationMs() const { return lastDurationMs_; }
  SdkJournal& Journal() const { return journal_; }

private:
  void Start(std::string_view call, std::int64_t requestedMs);

  VibrationSdkOptions options_;
  SdkJournal& journal_;
  bool initialized_ = false;
  std::int64_t lastDurationMs_ = 0;
  UtcTime until_{};
};

} // namespace engine::sdk
