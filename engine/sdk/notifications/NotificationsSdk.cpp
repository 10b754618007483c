#include "engine/sdk/notifications/NotificationsSdk.h"

#include "engine/sdk/notifications/StandInNotificationsSdk.h"

namespace engine::sdk {

namespace {
std::shared_ptr<INotificationsSdk>& Installed() {
  static std::shared_ptr<INotificationsSdk> sdk;
  return sdk;
}
} // namespace

std::shared_ptr<INotificationsSdk> INotificationsSdk::Instance() {
  auto& sdk = Installed();
  if (!sdk) sdk = std::make_shared<StandInNotificationsSdk>();
  return sdk;
}

void INotificationsSdk::SetInstance(std::shared_ptr<INotificationsSdk> sdk) { Installed() = std::move(sdk); }

} // namespace engine::sdk
