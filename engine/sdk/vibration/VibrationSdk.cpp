#include "engine/sdk/vibration/VibrationSdk.h"

#include "engine/sdk/vibration/StandInVibrationSdk.h"
#include "engine/storage/FileIO.h"

namespace engine::sdk {

namespace {
std::shared_ptr<IVibrationSdk>& Installed() {
  static std::shared_ptr<IVibrationSdk> sdk;
  return sdk;
}
} // namespace

std::shared_ptr<IVibrationSdk> IVibrationSdk::Instance() {
  auto& sdk = Installed();
  if (!sdk) {
    auto standIn = std::make_shared<StandInVibrationSdk>();
    if (FileIO::Exists(StandInVibrationSdk::DefaultScriptPath())) {
      // A bad script is logged; the stand-in then runs on its defaults.
      (void)standIn->LoadScriptFile(StandInVibrationSdk::DefaultScriptPath());
    }
    sdk = std::move(standIn);
  }
  return sdk;
}

void IVibrationSdk::SetInstance(std::shared_ptr<IVibrationSdk> sdk) { Installed() = std::move(sdk); }

} // namespace engine::sdk
