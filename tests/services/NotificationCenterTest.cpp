#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/notifications/StandInNotificationsSdk.h"
#include "services/notifications/AndroidNotifier.h"
#include "services/notifications/DailyReminder.h"
#include "support/ProcessState.h"
#include "support/TempDir.h"
#include "support/UtcTime.h"

using namespace services;
using engine::Clock;
using engine::UtcTime;
using engine::sdk::StandInNotificationsSdk;
using namespace std::chrono_literals;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using testsupport::At;

class NotificationCenterTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Half past nine is before the reminder hour, so a first start schedules for 20:00 of the same
    // day.
    now_ = At("2024-03-01T09:30:00Z");
    // The source reads now_ at each query, so a test only assigns now_ to move time. It captures
    // the fixture and must not be queried once the fixture is gone.
    Clock::SetSource([this] { return now_; });
  }

  // One start of the game as far as notifications go: a fresh platform over the kept
  // schedule, and the daily reminder as the game context sends it.
  std::shared_ptr<StandInNotificationsSdk> StartGame() {
    auto platform = std::make_shared<StandInNotificationsSdk>(store_, journal_);
    // The notifier ends with this call, while the platform is returned for the test to inspect.
    AndroidNotifier notifier(platform);
    notifier.RequestPermissions();
    // Clears what the store kept from an earlier start; it has to run before the send below, or it
    // would remove the new reminder too.
    notifier.RemoveAllScheduledNotifications();
    notifier.RemoveDisplayedNotification(0);
    notifier.SendNotification(NotificationRequest(0)
                                  .SetFireTime(DailyReminder::FireTimeAfter(Clock::UtcNow()))
                                  .SetTitle("Kelvra")
                                  .SetText("Your mansion is waiting")
                                  .SetRepeatable(true));
    return platform;
  }

  // Must stay above store_, whose initializer uses its path.
  testsupport::TempDir dir_{"kelvra-notify"};
  std::filesystem::path store_ = dir_.Path() / "notifications.json";
  UtcTime now_;
  engine::sdk::SdkJournal journal_;
  engine::Engine engine_;
  // As the last member it is constructed after the others and destroyed before them.
  testsupport::ProcessState state_;
};

} // namespace

TEST(DailyReminderTest, TheReminderIsAtEightPmUtcOfTodayUntilThatHourThenOfTomorrow) {
  struct Case {
    const char* now;
    const char* fire;
  };
  // 20:00:00 itself already counts as past and gives the next day, while a tenth of a second
  // earlier still gives today. The later rows cross a leap day and a year's end.
  const Case cases[] = {
      {"2024-03-01T00:00:00Z", "2024-03-01T20:00:00Z"},   {"2024-03-01T19:59:00Z", "2024-03-01T20:00:00Z"},
      {"2024-03-01T19:59:59.9Z", "2024-03-01T20:00:00Z"}, {"2024-03-01T20:00:00Z", "2024-03-02T20:00:00Z"},
      {"2024-03-01T23:59:59Z", "2024-03-02T20:00:00Z"},   {"2024-02-28T21:00:00Z", "2024-02-29T20:00:00Z"},
      {"2023-12-31T20:30:00Z", "2024-01-01T20:00:00Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    EXPECT_EQ(Clock::FormatIso8601(DailyReminder::FireTimeAfter(At(c.now))), c.fire);
  }
}

TEST_F(NotificationCenterTest, TheNotifierRegistersItsChannelAndSendsOnItUnderTheRequestId) {
  auto platform = StartGame();
  ASSERT_EQ(platform->Channels().size(), 1u);
  const auto channel = platform->Channels()[0];
  EXPECT_EQ(channel.id, "default");
  EXPECT_EQ(channel.name, "Default Channel");
  EXPECT_EQ(channel.description, "Generic notifications");
  EXPECT_EQ(channel.importance, 3);

  ASSERT_EQ(platform->Scheduled().size(), 1u);
  const auto reminder = platform->Scheduled()[0];
  EXPECT_EQ(reminder.id, 0);
  EXPECT_EQ(reminder.channelId, "default");
  EXPECT_EQ(reminder.notification.title, "Kelvra");
  EXPECT_EQ(reminder.notification.text, "Your mansion is waiting");
  EXPECT_EQ(reminder.notification.fireTime, At("2024-03-01T20:00:00Z"));
  // The request only says that it repeats; the notifier turns that into an interval of one day.
  EXPECT_EQ(reminder.notification.repeatInterval, std::chrono::seconds(24h));
  EXPECT_EQ(reminder.notification.intentData, "") << "no custom data is ever set";
}

TEST_F(NotificationCenterTest, StartingTwiceOnOneDayLeavesExactlyOneReminder) {
  StartGame();
  // The first start scheduled 20:00 on 1 March, which has now passed, so the second one gets 20:00
  // on 2 March.
  now_ = At("2024-03-01T21:00:00Z");
  auto platform = StartGame();
  ASSERT_EQ(platform->Scheduled().size(), 1u);
  EXPECT_EQ(platform->Scheduled()[0].id, 0);
  EXPECT_EQ(platform->Scheduled()[0].notification.fireTime, At("2024-03-02T20:00:00Z"));
  // The reminder that came due between the starts was shown, then removed by the second one.
  EXPECT_TRUE(platform->Displayed().empty());
}

TEST_F(NotificationCenterTest, ARequestWithoutSetRepeatableFiresOnce) {
  auto platform = std::make_shared<StandInNotificationsSdk>(store_, journal_);
  AndroidNotifier notifier(platform);
  NotificationRequest request(5);
  EXPECT_FALSE(request.Repeatable());
  notifier.SendNotification(request.SetFireTime(At("2024-03-01T10:00:00Z")).SetTitle("Once"));

  // Exactly the fire time: a notification is due at that instant, not only after it.
  now_ = At("2024-03-01T10:00:00Z");
  engine_.Step(kFrame);
  EXPECT_TRUE(platform->Scheduled().empty());
  ASSERT_EQ(platform->Displayed().size(), 1u);
  // Three days would hold three daily repeats, so a journal still showing one callback proves it
  // fired once.
  now_ += 72h;
  engine_.Step(kFrame);
  EXPECT_EQ(journal_.Names("notifications", engine::sdk::SdkJournal::Callback).size(), 1u);

  notifier.RemoveDisplayedNotification(5);
  EXPECT_TRUE(platform->Displayed().empty());
}

TEST_F(NotificationCenterTest, ADisposedNotifierStopsListeningAndTheArrivalStillReachesTheTray) {
  auto platform = std::make_shared<StandInNotificationsSdk>(store_, journal_);
  {
    AndroidNotifier notifier(platform);
    EXPECT_EQ(platform->OnNotificationReceived().Count(), 1u);
    notifier.Dispose();
    EXPECT_EQ(platform->OnNotificationReceived().Count(), 0u);
    // Sending still works after Dispose. The fire time is half an hour before now_, so the next
    // step delivers it.
    notifier.SendNotification(NotificationRequest(1).SetFireTime(At("2024-03-01T09:00:00Z")));
  }
  // The notifier is gone; the arrival must not reach it.
  engine_.Step(kFrame);
  EXPECT_EQ(platform->Displayed().size(), 1u);
}
