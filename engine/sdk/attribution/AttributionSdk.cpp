#include "engine/sdk/attribution/AttributionSdk.h"

#include "engine/sdk/attribution/StandInAttributionSdk.h"

namespace engine::sdk {

namespace {
std::shared_ptr<IAttributionSdk>& Installed() {
  static std::shared_ptr<IAttributionSdk> sdk;
  return sdk;
}
} // namespace

std::shared_ptr<IAttributionSdk> IAttributionSdk::Instance() {
  auto& sdk = Installed();
  if (!sdk) sdk = std::make_shared<StandInAttributionSdk>();
  return sdk;
}

void IAttributionSdk::SetInstance(std::shared_ptr<IAttributionSdk> sdk) { Installed() = std::move(sdk); }

} // namespace engine::sdk
