/*
 * Checks how a gate ties a rewarded video to the one screen that asked for it. A request either
 * starts the video and leaves a reward pending, or, with no video ready, returns false and opens a
 * notice through the dialog manager. The reward arrives frames later, at a handler set with
 * Listen() for as long as a screen is shown or with RequestOnce() for a single request. A test
 * boots with an ad mode, may script how the next show ends, and then steps frames with WatchOut().
 * Gates made in one test share one video adapter, so several cases check that a reward does not
 * cross from one gate to another.
 */
#include "screens/common/RewardedGate.h"

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/Application.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"
#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Templates.h"
#include "framework/EventBus.h"
#include "framework/ServiceLocator.h"
#include "framework/context/SceneData.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/dialogs/BaseModalDialog.h"
#include "framework/dialogs/DialogComponents.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/pool/PoolManager.h"
#include "framework/transitions/NullLoadingScene.h"
#include "framework/transitions/NullSceneTransition.h"
#include "game/context/GameContext.h"
#include "screens/common/AutoHideNotificationDialog.h"
#include "screens/common/CommonScreenComponents.h"
#include "support/GameContextHarness.h"

namespace screens {
namespace {

using namespace std::chrono_literals;
using engine::sdk::AdsSdkFormat;
using engine::sdk::AdsShowOutcome;
using services::RewardData;

// Compared with the whole text of the notice, so a change to the localized wording has to be made
// here too.
constexpr const char* kNoVideoText = "No video is available right now. Please try again later.";

// The first argument is the reward id. Two gates asking with Skip() therefore share an id, which
// is the case where a reward could be mistaken for another screen's.
RewardData Skip() { return RewardData("skip", services::AdPlacement("SkipLevel")); }
RewardData Hint() { return RewardData("hint", services::AdPlacement("HintLevel")); }
RewardData MulCoin() { return RewardData("mulcoin", services::AdPlacement("LevelCoinMul")); }

// The game context over the ad stand-in, with the dialog manager the notices open from.
class RewardedGateTest : public ::testing::Test {
protected:
  static testsupport::GameContextHarness::Options HarnessOptions() {
    testsupport::GameContextHarness::Options options;
    options.start = "2026-03-10T10:00:00Z";
    // Short enough for the 60 frames of WatchOut() to cover a whole show and the load after it.
    options.adShowDuration = 0.5;
    options.dialogs = true;
    return options;
  }
  // Does not boot the harness. Each test calls Boot() itself, because the ad mode has to be chosen
  // first.
  void SetUp() override {
    engine::Resources::Reset();
    if (!engine::ComponentRegistry::Global().Contains("Canvas")) engine::RegisterEngineComponents();
    framework::RegisterDialogComponents();
    RegisterCommonScreenComponents();
    framework::BaseModalDialog::ResetAdditionalSortOrder();
    spawns = framework::PoolManager::OnSpawnEvent.Subscribe([this](engine::GameObject* object) {
      if (object->GetComponent<AutoHideNotificationDialog>()) ++toasts;
    });
  }
  void TearDown() override { engine::Templates::Reset(); }

  void Boot(engine::sdk::AdsSdkMode mode) {
    // Set before the harness boots, so that the loading done during boot already follows it. After
    // the ten frames Fill has a video ready and Offline has none.
    h.ads->SetMode(mode);
    ASSERT_TRUE(h.Boot());
    h.Frames(10);
    context = h.context;
    manager = h.dialogManager;
    AddCommonScreenDialogs(*manager);
  }
  void Frames(int n) { h.Frames(n); }
  // Long enough for a shown video to end and the next one to load.
  void WatchOut() { Frames(60); }

  // Each gate stands for one screen. They all get the same ads service and dialog manager, so only
  // their own state keeps them apart.
  std::unique_ptr<RewardedGate> MakeGate() { return std::make_unique<RewardedGate>(context->Ads(), manager); }
  services::IRewardVideoAdapter& Video() { return context->Ads().RewardVideo(); }

  testsupport::GameContextHarness h{HarnessOptions()};
  // Refers into `h`, which therefore has to be declared above it.
  std::shared_ptr<engine::sdk::StandInAdsSdk>& ads = h.ads;
  engine::Ref<game::GameContext> context;
  framework::DialogManager* manager = nullptr;
  engine::Subscription spawns;
  int toasts = 0;
};

TEST_F(RewardedGateTest, AReadyVideoIsShownAndItsRewardPaysTheScreenOnce) {
  Boot(engine::sdk::AdsSdkMode::Fill);
  ASSERT_TRUE(Video().IsReady());
  auto gate = MakeGate();
  std::vector<RewardData> paid;
  gate->Listen([&](const RewardData& reward) { paid.push_back(reward); });

  bool remembered = false;
  // The second argument runs inside Request() once the video is accepted, before any frame passes.
  // A screen can use it to note what the reward will be for.
  EXPECT_TRUE(gate->Request(Skip(), [&] { remembered = true; }));
  EXPECT_TRUE(remembered);
  EXPECT_TRUE(gate->HasPending());
  EXPECT_TRUE(paid.empty()); // the reward comes later
  WatchOut();
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0], Skip());
  EXPECT_FALSE(gate->HasPending());
  EXPECT_EQ(toasts, 0);
}

TEST_F(RewardedGateTest, WithoutAVideoTheNoticeShowsAndNothingElseHappens) {
  Boot(engine::sdk::AdsSdkMode::Offline);
  ASSERT_FALSE(Video().IsReady());
  auto gate = MakeGate();
  int paid = 0;
  gate->Listen([&](const RewardData&) { ++paid; });
  bool remembered = false;
  // A refused request leaves no trace but the notice: the callback does not run, nothing is
  // pending and no show starts.
  EXPECT_FALSE(gate->Request(Hint(), [&] { remembered = true; }));
  EXPECT_FALSE(remembered);
  EXPECT_FALSE(gate->HasPending());
  EXPECT_FALSE(ads->Showing().has_value());
  EXPECT_EQ(toasts, 1);
  // Waits as long as a video would take, to catch a payment that comes late.
  WatchOut();
  EXPECT_EQ(paid, 0);
}

TEST_F(RewardedGateTest, TheNoticeCarriesTheLocalizedText) {
  Boot(engine::sdk::AdsSdkMode::Offline);
  AutoHideNotificationDialog* opened = nullptr;
  // The subscription lasts as long as `watch`. Each spawn overwrites `opened`, with null for an
  // object that is no notice, so the notice has to be the last object spawned.
  auto watch = framework::PoolManager::OnSpawnEvent.Subscribe(
      [&](engine::GameObject* object) { opened = object->GetComponent<AutoHideNotificationDialog>(); });
  auto gate = MakeGate();
  gate->Request(Skip());
  ASSERT_NE(opened, nullptr);
  ASSERT_NE(opened->TextUi(), nullptr);
  EXPECT_EQ(opened->TextUi()->GetText(), kNoVideoText);
}

TEST_F(RewardedGateTest, WithoutADialogManagerTheNoticeIsSkipped) {
  Boot(engine::sdk::AdsSdkMode::Offline);
  // A null manager is accepted. The request is still refused, and a warning in the log takes the
  // place of the notice.
  RewardedGate gate(context->Ads(), nullptr);
  engine::LogCapture log;
  EXPECT_FALSE(gate.Request(Skip()));
  EXPECT_EQ(toasts, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No dialog manager"));
}

TEST_F(RewardedGateTest, AVideoClosedEarlyPaysNothingAndTheNextVideoEndsItsRequest) {
  Boot(engine::sdk::AdsSdkMode::Fill);
  auto gate = MakeGate();
  int paid = 0;
  gate->Listen([&](const RewardData&) { ++paid; });
  // Scripted before the request, because Request() starts the show. A skipped video closes without
  // a reward.
  ads->ScriptShow(AdsSdkFormat::RewardedVideo, AdsShowOutcome::Skip());
  ASSERT_TRUE(gate->Request(Skip()));
  WatchOut();
  EXPECT_EQ(paid, 0);
  // Its reward could still be on its way.
  EXPECT_TRUE(gate->HasPending());
  EXPECT_TRUE(gate->IsListening());
  // Another screen's video of the same reward id replaces it, and pays that screen only.
  auto other = MakeGate();
  int otherPaid = 0;
  other->Listen([&](const RewardData&) { ++otherPaid; });
  ASSERT_TRUE(other->Request(Skip()));
  // Already gone when the second request starts, before any frame runs. With the same reward id on
  // both, a request still pending here would be paid by the other screen's video.
  EXPECT_FALSE(gate->HasPending());
  WatchOut();
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(otherPaid, 1);
}

struct LateRewardCase {
  const char* name;
  // Chooses how the handler is attached: true uses RequestOnce(), false uses Listen() followed by
  // Request().
  bool perRequest;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const LateRewardCase& c, std::ostream* os) { *os << c.name; }

class RewardedGateLateRewardTest : public RewardedGateTest, public ::testing::WithParamInterface<LateRewardCase> {};

TEST_P(RewardedGateLateRewardTest, ARewardReportedAfterTheCloseStillPaysTheScreenThatAsked) {
  Boot(engine::sdk::AdsSdkMode::Fill);
  auto gate = MakeGate();
  int paid = 0;
  auto outcome = AdsShowOutcome::Complete();
  // Here the close comes before the reward. A gate that dropped its request on close would lose a
  // reward the player has earned, so the request has to outlast it.
  outcome.rewardAfterClose = true;
  ads->ScriptShow(AdsSdkFormat::RewardedVideo, outcome);
  if (GetParam().perRequest) {
    ASSERT_TRUE(gate->RequestOnce(MulCoin(), [&](const RewardData&) { ++paid; }));
  } else {
    gate->Listen([&](const RewardData&) { ++paid; });
    ASSERT_TRUE(gate->Request(MulCoin()));
  }
  WatchOut();
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(gate->HasPending());
  // A second wait shows that the late reward is paid once and not again.
  WatchOut();
  EXPECT_EQ(paid, 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, RewardedGateLateRewardTest,
                         ::testing::Values(LateRewardCase{"WhileShown", false}, LateRewardCase{"PerRequest", true}),
                         [](const ::testing::TestParamInfo<LateRewardCase>& info) {
                           // Becomes the last part of the test name, as in
                           // Forms/RewardedGateLateRewardTest.<test>/PerRequest, so it has to be
                           // unique and made of letters and digits.
                           return std::string(info.param.name);
                         });

TEST_F(RewardedGateTest, AFailedShowDropsTheRequest) {
  Boot(engine::sdk::AdsSdkMode::Fill);
  auto gate = MakeGate();
  int paid = 0;
  gate->Listen([&](const RewardData&) { ++paid; });
  ads->ScriptShow(AdsSdkFormat::RewardedVideo, AdsShowOutcome::Fail(520, "offline"));
  // Still true, because the failure is reported only after the show was started. Unlike an early
  // close, it rules out a later reward, so the request ends without waiting for another video.
  ASSERT_TRUE(gate->Request(Skip()));
  WatchOut();
  EXPECT_FALSE(gate->HasPending());
  // A later video of another screen with the same reward id pays that screen only.
  auto other = MakeGate();
  int otherPaid = 0;
  other->Listen([&](const RewardData&) { ++otherPaid; });
  ASSERT_TRUE(other->Request(Skip()));
  WatchOut();
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(otherPaid, 1);
}

TEST_F(RewardedGateTest, ARewardPaysOnlyTheScreenThatAskedForIt) {
  Boot(engine::sdk::AdsSdkMode::Fill);
  auto hint = MakeGate();
  auto gameOver = MakeGate();
  int hintPaid = 0;
  int gameOverPaid = 0;
  // Both gates listen at the same time, but only the second one asks. Listening alone must not be
  // enough to be paid.
  hint->Listen([&](const RewardData&) { ++hintPaid; });
  gameOver->Listen([&](const RewardData&) { ++gameOverPaid; });
  ASSERT_TRUE(gameOver->Request(Skip()));
  WatchOut();
  EXPECT_EQ(gameOverPaid, 1);
  EXPECT_EQ(hintPaid, 0);
}

TEST_F(RewardedGateTest, AHiddenScreenIsNotPaid) {
  Boot(engine::sdk::AdsSdkMode::Fill);
  auto gate = MakeGate();
  int paid = 0;
  gate->Listen([&](const RewardData&) { ++paid; });
  ASSERT_TRUE(gate->Request(Skip()));
  // Stops while the video is still running. This drops the pending request along with the handler,
  // so the reward finds nobody to pay.
  gate->StopListening();
  WatchOut();
  EXPECT_EQ(paid, 0);
  EXPECT_FALSE(gate->HasPending());
  // Shown again, it starts clean.
  gate->Listen([&](const RewardData&) { ++paid; });
  WatchOut();
  EXPECT_EQ(paid, 0);
}

TEST_F(RewardedGateTest, APerRequestHandlerRunsOnceAndGoesWithItsReward) {
  Boot(engine::sdk::AdsSdkMode::Fill);
  auto gate = MakeGate();
  // Other parts of the game may listen to this event too, so the test compares with the count at
  // the start instead of a fixed number.
  const std::size_t before = Video().OnRewarded.Count();
  int paid = 0;
  ASSERT_TRUE(gate->RequestOnce(MulCoin(), [&](const RewardData&) { ++paid; }));
  EXPECT_TRUE(gate->IsListening());
  EXPECT_EQ(Video().OnRewarded.Count(), before + 1);
  WatchOut();
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(gate->IsListening());
  EXPECT_EQ(Video().OnRewarded.Count(), before);
}

TEST_F(RewardedGateTest, APerRequestHandlerThatWasNotRewardedNeverPaysForALaterVideo) {
  Boot(engine::sdk::AdsSdkMode::Fill);
  auto levelComplete = MakeGate();
  int coinsPaid = 0;
  ads->ScriptShow(AdsSdkFormat::RewardedVideo, AdsShowOutcome::Skip());
  // The skipped video leaves this handler subscribed, since its reward could still come. The
  // checks below make sure it does not collect for a video it did not ask for.
  ASSERT_TRUE(levelComplete->RequestOnce(MulCoin(), [&](const RewardData&) { ++coinsPaid; }));
  WatchOut();

  // Another screen's video, then a second request of the same screen that is watched.
  auto shop = MakeGate();
  int shopPaid = 0;
  shop->Listen([&](const RewardData&) { ++shopPaid; });
  // Another reward id than the skipped request had. The new video still ends that request, so the
  // ids need not match for it.
  ASSERT_TRUE(shop->Request(RewardData("skin", services::AdPlacement("HomeSkinUnlock"))));
  WatchOut();
  EXPECT_EQ(shopPaid, 1);
  EXPECT_EQ(coinsPaid, 0);
  EXPECT_FALSE(levelComplete->IsListening()) << "the later video ended the skipped request";

  ASSERT_TRUE(levelComplete->RequestOnce(MulCoin(), [&](const RewardData&) { ++coinsPaid; }));
  // A second press while the video plays: at most one subscription stays.
  static_cast<void>(levelComplete->RequestOnce(MulCoin(), [&](const RewardData&) { ++coinsPaid; }));
  WatchOut();
  EXPECT_EQ(coinsPaid, 1);
}

TEST_F(RewardedGateTest, AHandlerMayAskForTheNextVideo) {
  Boot(engine::sdk::AdsSdkMode::Fill);
  auto gate = MakeGate();
  int paid = 0;
  // Held in a named std::function so that the lambda can pass itself on. It asks again on the
  // first payment only, which ends the chain at two.
  std::function<void(const RewardData&)> again = [&](const RewardData&) {
    // Runs while the gate is still delivering the first reward. The request may be refused if the
    // next video has not loaded yet, so its result is not checked here.
    if (++paid == 1) gate->RequestOnce(MulCoin(), again);
  };
  ASSERT_TRUE(gate->RequestOnce(MulCoin(), again));
  WatchOut();
  EXPECT_EQ(paid, 1);
  // The stand-in fetches the next video after the first closes; ask once it is there.
  if (!gate->HasPending()) {
    ASSERT_TRUE(gate->RequestOnce(MulCoin(), again));
  }
  WatchOut();
  EXPECT_EQ(paid, 2);
}

} // namespace
} // namespace screens
