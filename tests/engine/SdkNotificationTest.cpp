#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/notifications/StandInNotificationsSdk.h"
#include "engine/storage/Storage.h"
#include "support/EngineState.h"
#include "support/Frames.h"
#include "support/TempDir.h"
#include "support/UtcTime.h"

using namespace engine;
using namespace engine::sdk;
using namespace std::chrono_literals;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using testsupport::At;

// A daily reminder repeats every 24 hours; otherwise the interval is left unset and the
// notification fires once.
PlatformNotification Reminder(UtcTime fireTime, bool daily) {
  PlatformNotification n;
  n.title = "Come back";
  n.text = "Your renters miss you";
  n.fireTime = fireTime;
  if (daily) n.repeatInterval = 24h;
  n.intentData = "from-test";
  return n;
}

class SdkNotificationTest : public ::testing::Test {
protected:
  void SetUp() override {
    now_ = At("2024-03-01T19:59:00Z");
    // Reads now_ on each call, so assigning to it moves the time at once, while running frames
    // leaves it where it is.
    Clock::SetSource([this] { return now_; });
  }

  // Registers the channel the tests send on, since a notification for an unknown channel is not
  // scheduled. The registration also writes the store, which the tests on renames and on a
  // malformed file count on.
  std::unique_ptr<StandInNotificationsSdk> Start() {
    auto sdk = std::make_unique<StandInNotificationsSdk>(store_, journal_);
    sdk->RegisterNotificationChannel({"default", "Default Channel", "Generic notifications", 3});
    return sdk;
  }
  void Frames(int n) { testsupport::StepFrames(engine_, n, kFrame); }

  testsupport::TempDir dir_{"kelvra-sdk-notify"};
  // Built from dir_, so it has to stay declared after it.
  std::filesystem::path store_ = dir_.Path() / "notifications.json";
  UtcTime now_;
  SdkJournal journal_;
  Engine engine_;
  testsupport::EngineState state_;
};

} // namespace

TEST_F(SdkNotificationTest, ANotificationFiresOnTheFrameLoopOnceItsTimeHasComeAndThenSitsInTheTray) {
  auto sdk = Start();
  std::vector<ReceivedNotification> received;
  auto sub = sdk->OnNotificationReceived().Subscribe([&](const ReceivedNotification& n) { received.push_back(n); });

  sdk->SendNotificationWithExplicitID(Reminder(At("2024-03-01T20:00:00Z"), false), "default", 0);
  Frames(3);
  EXPECT_TRUE(received.empty());

  // Exactly the fire time, which already counts as due.
  now_ = At("2024-03-01T20:00:00Z");
  EXPECT_TRUE(received.empty()) << "never raised outside the frame loop";
  Frames(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, 0);
  EXPECT_EQ(received[0].title, "Come back");
  EXPECT_EQ(received[0].intentData, "from-test");
  EXPECT_TRUE(sdk->Scheduled().empty()) << "fires once";
  ASSERT_EQ(sdk->Displayed().size(), 1u);

  now_ += 48h;
  Frames(2);
  EXPECT_EQ(received.size(), 1u);

  sdk->CancelDisplayedNotification(0);
  EXPECT_TRUE(sdk->Displayed().empty());
  // One firing makes one callback entry; taking the notification out of the tray adds none.
  EXPECT_EQ(journal_.Names("notifications", SdkJournal::Callback), std::vector<std::string>{"OnNotificationReceived"});
}

TEST_F(SdkNotificationTest, ADailyNotificationIsScheduledAgainForItsNextTimeAfterNow) {
  auto sdk = Start();
  int received = 0;
  auto sub = sdk->OnNotificationReceived().Subscribe([&](const ReceivedNotification&) { ++received; });
  sdk->SendNotificationWithExplicitID(Reminder(At("2024-03-01T20:00:00Z"), true), "default", 0);

  // One second late, yet the next time is counted from 20:00:00 and does not drift to 20:00:01.
  now_ = At("2024-03-01T20:00:01Z");
  Frames(1);
  EXPECT_EQ(received, 1);
  ASSERT_EQ(sdk->Scheduled().size(), 1u);
  EXPECT_EQ(sdk->Scheduled()[0].notification.fireTime, At("2024-03-02T20:00:00Z"));

  // Days missed in one go fire once and land on the next day still ahead.
  now_ = At("2024-03-05T21:00:00Z");
  // The times on 2, 3, 4 and 5 March have all passed: together they raise the count by one, from 1
  // to 2, and the next firing is on 6 March.
  Frames(1);
  EXPECT_EQ(received, 2);
  EXPECT_EQ(sdk->Scheduled()[0].notification.fireTime, At("2024-03-06T20:00:00Z"));
}

TEST_F(SdkNotificationTest, TheScheduleOutlivesTheRunAndWhatCameDueMeanwhileIsShownWithoutAnArrival) {
  {
    // Destroyed at the end of this block, as if the app had been closed.
    auto sdk = Start();
    sdk->SendNotificationWithExplicitID(Reminder(At("2024-03-01T20:00:00Z"), false), "default", 0);
    sdk->SendNotificationWithExplicitID(Reminder(At("2024-03-09T20:00:00Z"), false), "default", 7);
  }
  ASSERT_TRUE(std::filesystem::exists(store_));

  now_ = At("2024-03-02T08:00:00Z");
  int received = 0;
  // Made without Start, so the channel checked below can only come from the file.
  auto sdk = std::make_unique<StandInNotificationsSdk>(store_, journal_);
  auto sub = sdk->OnNotificationReceived().Subscribe([&](const ReceivedNotification&) { ++received; });
  Frames(2);
  EXPECT_EQ(received, 0);
  // Id 0 came due at 20:00 the evening before and went straight to the tray. Id 7 is a week away
  // and still waits.
  ASSERT_EQ(sdk->Displayed().size(), 1u);
  EXPECT_EQ(sdk->Displayed()[0].id, 0);
  ASSERT_EQ(sdk->Scheduled().size(), 1u);
  EXPECT_EQ(sdk->Scheduled()[0].id, 7);
  EXPECT_EQ(sdk->Scheduled()[0].notification.text, "Your renters miss you");
  ASSERT_EQ(sdk->Channels().size(), 1u);
  EXPECT_EQ(sdk->Channels()[0].name, "Default Channel");
  EXPECT_EQ(journal_.Names("notifications", StandInNotificationsSdk::PlatformKind),
            std::vector<std::string>{"DisplayedWhileClosed"});
}

TEST_F(SdkNotificationTest, AnIdIsScheduledOnceAndCancellingAllEmptiesTheSchedule) {
  auto sdk = Start();
  sdk->SendNotificationWithExplicitID(Reminder(At("2024-03-01T20:00:00Z"), true), "default", 0);
  // The same id as the request above, so it takes that one's place; with id 1 below this leaves
  // two.
  sdk->SendNotificationWithExplicitID(Reminder(At("2024-03-02T20:00:00Z"), true), "default", 0);
  sdk->SendNotificationWithExplicitID(Reminder(At("2024-03-03T20:00:00Z"), false), "default", 1);
  ASSERT_EQ(sdk->Scheduled().size(), 2u);
  EXPECT_EQ(sdk->Scheduled()[0].notification.fireTime, At("2024-03-02T20:00:00Z")) << "the later request replaced it";

  sdk->CancelAllScheduledNotifications();
  EXPECT_TRUE(sdk->Scheduled().empty());
  // A fresh object knows only the file, so this proves that the cancelling was stored and not just
  // done in memory.
  auto reread = std::make_unique<StandInNotificationsSdk>(store_, journal_);
  EXPECT_TRUE(reread->Scheduled().empty());
}

TEST_F(SdkNotificationTest, ANotificationOnAnUnregisteredChannelIsNotScheduled) {
  // Built directly, without the channel registration that Start does.
  StandInNotificationsSdk sdk(store_, journal_);
  LogCapture log;
  sdk.SendNotificationWithExplicitID(Reminder(At("2024-03-01T20:00:00Z"), false), "news", 3);
  EXPECT_TRUE(sdk.Scheduled().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not registered"));
}

// The store is rebuilt at every start, so its writes wait for no disk flush; a power cut
// can then leave it empty, which reads as an empty schedule.
TEST_F(SdkNotificationTest, TheStoreIsReplacedInOneStepWithoutWaitingForTheDisk) {
  std::vector<FileStep> steps;
  Storage::SetFileStepHook([&](FileStep step, const std::filesystem::path&) {
    steps.push_back(step);
    return 0;
  });
  {
    auto sdk = Start();
    sdk->SendNotificationWithExplicitID(Reminder(At("2024-03-09T20:00:00Z"), false), "default", 7);
  }
  // The hook holds a reference to the local steps, so it must be gone before the test returns.
  Storage::SetFileStepHook({});
  // Two changes, each put in place by its own rename: the channel from Start, then the schedule.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), FileStep::Rename), 2);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), FileStep::Sync), 0);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), FileStep::SyncFolder), 0);
  EXPECT_EQ(StandInNotificationsSdk(store_, journal_).Scheduled().size(), 1u);

  // Leaves a file of zero bytes, the state such a power cut can produce. It is logged as an error,
  // but the SDK still starts and can register its channel again.
  std::ofstream(store_, std::ios::trunc).flush();
  LogCapture log;
  auto sdk = Start();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not a JSON object"));
  EXPECT_TRUE(sdk->Scheduled().empty());
  EXPECT_EQ(sdk->Channels().size(), 1u);
}

TEST_F(SdkNotificationTest, AMalformedStoreIsLoggedAndReplacedByTheNextChange) {
  std::ofstream(store_) << "{ this is not json";
  {
    LogCapture log;
    // The broken file does not stop the SDK from starting. The registration inside Start then
    // saves a valid file over it, which the next object reads.
    auto sdk = Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a JSON object"));
    EXPECT_TRUE(sdk->Scheduled().empty());
  }
  auto reread = std::make_unique<StandInNotificationsSdk>(store_, journal_);
  EXPECT_EQ(reread->Channels().size(), 1u) << "the registration rewrote the file";

  // Entries with bad fields are dropped, the rest kept.
  nlohmann::json root = {{"channels", {{{"id", "default"}}}},
                         {"scheduled",
                          {{{"id", 1},
                            {"channel", "default"},
                            {"title", "t"},
                            {"text", "x"},
                            {"fireTime", "2024-03-09T20:00:00Z"},
                            {"repeatSeconds", nullptr},
                            {"intentData", ""}},
                           {{"id", "two"}, {"channel", "default"}},
                           {{"id", 3},
                            {"channel", "default"},
                            {"title", "t"},
                            {"text", "x"},
                            {"fireTime", "yesterday"},
                            {"repeatSeconds", nullptr},
                            {"intentData", ""}},
                           {{"id", 4},
                            {"channel", "default"},
                            {"title", "t"},
                            {"text", "x"},
                            {"fireTime", "2024-03-09T20:00:00Z"},
                            {"repeatSeconds", -5},
                            {"intentData", ""}}}}};
  // Of the four entries only id 1 can be used. The id "two" is no number, "yesterday" is no time
  // and -5 is no repeat interval, which makes the three that the warning counts.
  std::ofstream(store_, std::ios::trunc) << root.dump();
  LogCapture log;
  StandInNotificationsSdk sdk(store_, journal_);
  ASSERT_EQ(sdk.Scheduled().size(), 1u);
  EXPECT_EQ(sdk.Scheduled()[0].id, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "3 malformed entries"));
}
