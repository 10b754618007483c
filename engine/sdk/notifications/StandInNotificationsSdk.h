#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/notifications/NotificationsSdk.h"

namespace engine::sdk {

// The local-notification stand-in. It keeps its channels, its scheduled notifications and
// those shown in the tray in a JSON file (written atomically after every change), so a
// schedule outlives the run as on a phone. While the app runs, a notification whose fire
// time has come on engine::Clock is shown and raised through OnNotificationReceived on the
// frame loop; one that came due while the app was closed is shown without being raised.
// A repeating notification is then scheduled again at its next fire time after now.
// Every call, arrival and tray change goes to the journal (sdk "notifications").
class StandInNotificationsSdk final : public INotificationsSdk {
public:
  static constexpr std::string_view JournalName = "notifications";
  static constexpr std::string_view StoreFileName = "notifications.json";
  // Journal kind of what the platform does without telling the game.
  static constexpr std::string_view PlatformKind = "platform";

  struct Entry {
    int id = 0;
    std::string channelId;
    PlatformNotification notification;
  };

  // Reads `storePath` now; a missing file is an empty store, a malformed one is logged and
  // replaced at the next change.
  explicit StandInNotificationsSdk(std::filesystem::path storePath = DefaultStorePath(),
                                   SdkJournal& journal = SdkJournal::Shared());
  ~StandInNotificationsSdk() override;
  StandInNotificationsSdk(const StandInNotificationsSdk&) = delete;
  StandInNotificationsSdk& operator=(const StandInNotificationsSdk&) = delete;

  void RegisterNotificationChannel(const NotificationChannel& channel) override;
  void SendNotificationWithExplicitID(const PlatformNotification& notification, const std::string& channelId,
                                      int id) override;
  void CancelDisplayedNotification(int id) override;
  void CancelAllScheduledNotifications() override;
  Event<const ReceivedNotification&>& OnNotificationReceived() override;

  // Shows and raises every notification due on the clock; the frame loop calls it once per
  // frame while anything is scheduled.
  void DeliverDue();

  // In fire-time order.
  std::vector<Entry> Scheduled() const;
  std::vector<Entry> Displayed() const;
  std::vector<NotificationChannel> Channels() const;
  const std::filesystem::path& StorePath() const;

  // StoreFileName in the data folder.
  static std::filesystem::path DefaultStorePath();

private:
  struct Core;
  static Task<void> Watch(std::weak_ptr<Core> core);
  void EnsureWatch();

  std::shared_ptr<Core> core_;
};

} // namespace engine::sdk
