#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"

namespace engine::sdk {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;
};

// A local notification as the platform schedules it. Fire times are UTC.
struct PlatformNotification {
  std::string title;
  std::string text;
  UtcTime fireTime{};
  // Repeats with this interval when set; fires once otherwise.
  std::optional<std::chrono::seconds> repeatInterval;
  // Handed back with the notification when it arrives; comes from outside the game.
  std::string intentData;
};

// A notification the platform delivered while the app ran.
struct ReceivedNotification {
  int id = 0;
  std::string channelId;
  std::string title;
  std::string text;
  std::string intentData;
};

// The phone's local notifications as the game sees them. Notifications are kept by the
// platform across runs. Main thread only; arrivals are raised on the frame loop.
class INotificationsSdk {
public:
  virtual ~INotificationsSdk() = default;

  // Registering a channel again replaces its texts.
  virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
  // Schedules under `id`, replacing a scheduled or displayed notification of that id.
  virtual void SendNotificationWithExplicitID(const PlatformNotification& notification, const std::string& channelId,
                                              int id) = 0;
  virtual void CancelDisplayedNotification(int id) = 0;
  virtual void CancelAllScheduledNotifications() = 0;

  virtual Event<const ReceivedNotification&>& OnNotificationReceived() = 0;

  // The SDK of this run: the stand-in over the data folder unless another was installed.
  static std::shared_ptr<INotificationsSdk> Instance();
  // Null puts the default back.
  static void SetInstance(std::shared_ptr<INotificationsSdk> sdk);
};

} // namespace engine::sdk
