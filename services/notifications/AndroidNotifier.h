#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/sdk/notifications/NotificationsSdk.h"
#include "services/notifications/INotificationCenter.h"

namespace services {

// The notification centre over the phone's local notifications, on one channel. Made, it
// registers the channel (again is harmless) and listens for arriving notifications until
// disposed.
class AndroidNotifier final : public INotificationCenter {
public:
  static constexpr std::string_view ChannelId = "default";
  static constexpr std::string_view ChannelName = "Default Channel";
  static constexpr std::string_view ChannelDescription = "Generic notifications";
  static constexpr int ChannelImportance = 3;

  explicit AndroidNotifier(
      std::shared_ptr<engine::sdk::INotificationsSdk> platform = engine::sdk::INotificationsSdk::Instance());
  ~AndroidNotifier() override;

  // Granted at once: the platform is not asked.
  void RequestPermissions() override;
  // On the channel, under the request's id (replacing one of that id); daily when repeatable.
  void SendNotification(const NotificationRequest& request) override;
  void RemoveDisplayedNotification(int id) override;
  void RemoveAllScheduledNotifications() override;
  void Dispose() override;

private:
  void OnReceived(const engine::sdk::ReceivedNotification& notification);

  std::shared_ptr<engine::sdk::INotificationsSdk> platform_;
  engine::Subscription receiving_;
  // Raised inside only: nothing can subscribe.
  engine::Event<const PermissionResult&> onPermissionResult_;
  engine::Event<const NotificationIntent&> onNotificationReceived_;
};

} // namespace services
