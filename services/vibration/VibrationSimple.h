#pragma once

#include <memory>

#include "engine/sdk/vibration/VibrationSdk.h"
#include "services/vibration/IVibrationService.h"

namespace services {

// The phone's vibrator through the vibration plug-in, behind the player's on/off switch.
// The switch silences the pulses; Stop and HasVibrator work whatever it says.
class VibrationSimple final : public IVibrationService {
public:
  explicit VibrationSimple(std::shared_ptr<engine::sdk::IVibrationSdk> plugin = engine::sdk::IVibrationSdk::Instance());

  void Play(std::int64_t duration) override;
  void PlayLoopDefault() override;
  void PlayLoopStrong() override;
  void PlayLoopWeak() override;
  void Stop() override;
  bool HasVibrator() override;
  void Disable() override { enabled = false; }
  void Enable() override { enabled = true; }

  bool IsEnabled() const { return enabled; }

private:
  std::shared_ptr<engine::sdk::IVibrationSdk> plugin_;
  bool enabled = true;
};

} // namespace services
