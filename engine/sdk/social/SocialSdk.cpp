#include "engine/sdk/social/SocialSdk.h"

#include "engine/sdk/social/StandInSocialSdk.h"

namespace engine::sdk {

namespace {
std::shared_ptr<ISocialSdk>& Installed() {
  static std::shared_ptr<ISocialSdk> sdk;
  return sdk;
}
} // namespace

std::shared_ptr<ISocialSdk> ISocialSdk::Instance() {
  auto& sdk = Installed();
  if (!sdk) sdk = std::make_shared<StandInSocialSdk>();
  return sdk;
}

void ISocialSdk::SetInstance(std::shared_ptr<ISocialSdk> sdk) { Installed() = std::move(sdk); }

} // namespace engine::sdk
