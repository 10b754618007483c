/*
 * Passes notification requests to the platform SDK and relays arriving notifications as an
 * internal event. The constructor registers the channel before anything can be sent on it, then
 * subscribes. Dispose ends that subscription, but sending and removing still reach the platform.
 * With no platform those calls do nothing, while RequestPermissions still reports a grant.
 */
#include "services/notifications/AndroidNotifier.h"

#include <chrono>

namespace services {

AndroidNotifier::AndroidNotifier(std::shared_ptr<engine::sdk::INotificationsSdk> platform)
    : platform_(std::move(platform)) {
  if (!platform_) return;
  platform_->RegisterNotificationChannel(
      {std::string(ChannelId), std::string(ChannelName), std::string(ChannelDescription), ChannelImportance});
  // The handler captures this, so the subscription must not outlive the object.
  receiving_ = platform_->OnNotificationReceived().Subscribe(
      [this](const engine::sdk::ReceivedNotification& notification) { OnReceived(notification); });
}

AndroidNotifier::~AndroidNotifier() = default;

void AndroidNotifier::RequestPermissions() { onPermissionResult_.Invoke(PermissionResult{true, ""}); }

void AndroidNotifier::SendNotification(const NotificationRequest& request) {
  if (!platform_) return;
  engine::sdk::PlatformNotification notification;
  notification.title = request.Title();
  notification.text = request.Text();
  notification.fireTime = request.FireTime();
  notification.intentData = request.CustomData();
  // A request that does not repeat leaves repeatInterval at its default.
  if (request.Repeatable()) notification.repeatInterval = std::chrono::hours(24);
  platform_->SendNotificationWithExplicitID(notification, std::string(ChannelId), request.Id());
}

void AndroidNotifier::RemoveDisplayedNotification(int id) {
  if (platform_) platform_->CancelDisplayedNotification(id);
}

void AndroidNotifier::RemoveAllScheduledNotifications() {
  if (platform_) platform_->CancelAllScheduledNotifications();
}

void AndroidNotifier::Dispose() { receiving_.Reset(); }

void AndroidNotifier::OnReceived(const engine::sdk::ReceivedNotification& notification) {
  onNotificationReceived_.Invoke(NotificationIntent(notification.id, notification.intentData));
}

} // namespace services
