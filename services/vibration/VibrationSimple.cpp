/*
 * Forwards vibration requests to the plug-in, which the constructor initializes once. Pulses need
 * both the switch on and a plug-in; with no plug-in nothing is forwarded and HasVibrator answers
 * false.
 */
#include "services/vibration/VibrationSimple.h"

namespace services {

VibrationSimple::VibrationSimple(std::shared_ptr<engine::sdk::IVibrationSdk> plugin) : plugin_(std::move(plugin)) {
  if (plugin_) plugin_->Init();
}

void VibrationSimple::Play(std::int64_t duration) {
  if (enabled && plugin_) plugin_->Vibrate(duration);
}

void VibrationSimple::PlayLoopDefault() {
  if (enabled && plugin_) plugin_->VibrateDefault();
}

void VibrationSimple::PlayLoopStrong() {
  if (enabled && plugin_) plugin_->VibratePeek();
}

void VibrationSimple::PlayLoopWeak() {
  if (enabled && plugin_) plugin_->VibratePop();
}

void VibrationSimple::Stop() {
  // Disable cancels nothing itself, so this must still work after it.
  if (plugin_) plugin_->Cancel();
}

bool VibrationSimple::HasVibrator() { return plugin_ && plugin_->HasVibrator(); }

} // namespace services
