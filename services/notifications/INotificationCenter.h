#pragma once

#include "services/notifications/NotificationRequest.h"

namespace services {

// The platform-neutral local notification centre.
class INotificationCenter {
public:
  virtual ~INotificationCenter() = default;

  virtual void RequestPermissions() = 0;
  virtual void SendNotification(const NotificationRequest& request) = 0;
  virtual void RemoveDisplayedNotification(int id) = 0;
  virtual void RemoveAllScheduledNotifications() = 0;
  // Stops listening for arriving notifications.
  virtual void Dispose() = 0;
};

} // namespace services
