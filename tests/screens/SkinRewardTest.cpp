/*
 * Exercises the screen that offers a skin after a completed level, from the offer to keeping it,
 * letting it go or having nothing to offer. Tests boot a context first, then either show the claim
 * presenter directly through ShowAfterCompleting or let the level complete screen open it once its
 * skin bar is full. The completed level decides which skin is offered and whether it is free or
 * needs a video. Results are read from the skin repository, the player data, the analytics events,
 * the log and the view, with time moved on by hand because controls, rewards and closing are
 * delayed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelCompleteFixture.h"
#include "engine/core/Log.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "screens/levelcomplete/LevelCompletePresenter.h"
#include "screens/skinreward/ClaimSkinPresenter.h"

namespace screens::resulttest {
namespace {

// Boot has to run before the helpers here, since they work on the context it creates, and claim
// has to be set before View() is used.
class SkinRewardTest : public ResultScreensTest {
protected:
  // The skin screen as the level complete screen opens it: the progression is already
  // on the level after the completed one.
  void ShowAfterCompleting(int completedLevel) {
    // The screen looks one level back: for a completed level 6 the progression stands at 7, and
    // the offer comes from row 6.
    context->LevelProgression().SetCurrentLevelId(completedLevel + 1);
    claim = Screen<ClaimSkinPresenter>();
    ASSERT_NE(claim, nullptr);
    ASSERT_NE(claim->View(), nullptr);
    claim->Show();
  }
  ClaimSkinView& View() const { return *claim->View(); }
  std::shared_ptr<game::SkinRuntime> Skin(const std::string& id) const {
    return context->SkinRepository().GetSkinRuntime(id);
  }

  std::shared_ptr<ClaimSkinPresenter> claim;
};

TEST_F(SkinRewardTest, CompletingLevelFourGivesTheRemoteFreeSkinWithoutAVideo) {
  // The remote value names skin 3, while level 4's own reward is skin 1, so the offered skin shows
  // which of the two was used.
  Boot({{"free_skin", "3"}});
  auto levelComplete = Screen<LevelCompletePresenter>();
  // Here the progression is set to the completed level itself, not one past it as in
  // ShowAfterCompleting, because the level complete screen is shown for real.
  context->LevelProgression().SetCurrentLevelId(4);
  levelComplete->Show();
  claim = Screen<ClaimSkinPresenter>();
  ASSERT_TRUE(FramesUntil([this] { return claim->IsShowing(); })) << "opened once the skin bar is full";
  EXPECT_FALSE(levelComplete->View()->ControlRaycaster()->Enabled()) << "the screen below takes no touches";

  EXPECT_TRUE(claim->IsFreeClaim());
  EXPECT_EQ(View().ClaimText()->GetText(), "FREE");
  EXPECT_FALSE(View().LoseItButton()->Owner()->ActiveSelf());
  EXPECT_FALSE(View().VideoImage()->ActiveSelf());
  EXPECT_FALSE(View().WarningObject()->ActiveSelf());
  EXPECT_EQ(View().KeepDialogText()->GetText(), "This skin is yours for free!");

  Seconds(1.5f); // the controls appear late
  Press(View().ClaimButton());
  EXPECT_TRUE(Skin("3")->IsUnlocked());
  EXPECT_EQ(context->PlayerData().SelectedSkinId, "3");
  EXPECT_FALSE(claim->IsShowing());
  EXPECT_TRUE(levelComplete->View()->ControlRaycaster()->Enabled()) << "touches come back";
  EXPECT_TRUE(levelComplete->View()->SkeletalPreview()->Owner()->ActiveSelf()) << "the kept skin in place of the bar";
  // A skin given for free sends no unlock event; the video path further down sends one.
  EXPECT_TRUE(analytics->EventsNamed("unlock_items").empty());
}

TEST_F(SkinRewardTest, AFreeSkinNamedRemotelyThatIsNoSkinFallsBackToTheLevelsRewardSkin) {
  Boot({{"free_skin", "99"}});
  // The capture has to exist before the screen is shown, because the warning is logged while the
  // offer is chosen.
  engine::LogCapture log;
  ShowAfterCompleting(4);
  ASSERT_TRUE(claim->IsShowing());
  ASSERT_NE(claim->OfferedSkin(), nullptr);
  EXPECT_EQ(claim->OfferedSkin()->Id(), "1") << "level 4's reward skin";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "The remote free skin names no skin"));
  // Falling back changes only which skin is offered; the claim stays free.
  EXPECT_TRUE(claim->IsFreeClaim());
}

TEST_F(SkinRewardTest, OnOtherLevelsTheSkinNeedsAVideoAndWithoutOneStaysLocked) {
  Boot({}, engine::sdk::AdsSdkMode::Offline);
  ShowAfterCompleting(6);
  EXPECT_FALSE(claim->IsFreeClaim());
  EXPECT_EQ(claim->OfferedSkin()->Id(), "2");
  EXPECT_EQ(View().ClaimText()->GetText(), "获取");
  EXPECT_TRUE(View().LoseItButton()->Owner()->ActiveSelf());
  EXPECT_TRUE(View().VideoImage()->ActiveSelf());
  EXPECT_EQ(View().KeepDialogText()->GetText(), "Watch a video to keep this skin!");
  Press(View().ClaimButton());
  EXPECT_EQ(Toasts(), 1);
  EXPECT_EQ(LastToastText(), kNoVideoText);
  // Lets the time of a whole video pass, so a reward that arrived late would be noticed too.
  WatchOut();
  EXPECT_FALSE(Skin("2")->IsUnlocked());
  EXPECT_TRUE(claim->IsShowing());
}

TEST_F(SkinRewardTest, TheScreenIsHiddenFromTheStartAndShrinksAwayWhenItCloses) {
  Boot();
  claim = Screen<ClaimSkinPresenter>();
  // Checked before the first Show, so the hidden state cannot come from an earlier Hide.
  EXPECT_FALSE(View().Owner()->ActiveSelf()) << "hidden as soon as the scene has it";
  ShowAfterCompleting(6);
  EXPECT_TRUE(View().Owner()->ActiveSelf());
  EXPECT_FALSE(View().ControlGroup()->ActiveSelf()) << "the controls come a second later";
  Seconds(1.1f);
  EXPECT_TRUE(View().ControlGroup()->ActiveSelf());
  // Hiding works in two steps: the object stays active while it shrinks and is switched off within
  // the 0.4 s that follow.
  claim->Hide();
  EXPECT_TRUE(View().Owner()->ActiveSelf()) << "still shrinking";
  Seconds(0.4f);
  EXPECT_FALSE(View().Owner()->ActiveSelf());
}

TEST_F(SkinRewardTest, TheNoThanksButtonGrowsInLate) {
  Boot();
  ShowAfterCompleting(6);
  // The button is active from the start but scaled to zero: still 0 after 1 s, and full size by 2
  // s.
  engine::Transform* button = View().LoseItButton()->GetTransform();
  EXPECT_FLOAT_EQ(button->LocalScale().x, 0.0f);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(button->LocalScale().x, 0.0f) << "still waiting";
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(button->LocalScale().x, 1.0f);
}

TEST_F(SkinRewardTest, AVideoRewardKeepsAndWearsTheSkinAndClosesTheScreenLater) {
  Boot();
  // The video is made ready before the screen shows, so the press starts it instead of raising the
  // notice.
  WaitForVideo();
  ShowAfterCompleting(6);
  Press(View().ClaimButton());
  WatchOut();
  EXPECT_TRUE(Skin("2")->IsUnlocked());
  EXPECT_EQ(context->PlayerData().SelectedSkinId, "2");
  // Both buttons go away once the reward is in, so the skin cannot be claimed again or refused
  // while the thanks are shown.
  EXPECT_FALSE(View().ClaimButton()->Owner()->ActiveSelf());
  EXPECT_FALSE(View().LoseItButton()->Owner()->ActiveSelf());
  EXPECT_EQ(View().KeepDialogText()->GetText(), "Thanks for watching! The skin is yours.");

  const auto events = analytics->EventsNamed("unlock_items");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(Param(events[0], "item_type"), "_skins");
  EXPECT_EQ(Param(events[0], "item_name"), "Pirate");
  EXPECT_EQ(Param(events[0], "unlock_type"), "_watch_ads");
  EXPECT_EQ(Param(events[0], "from"), "level_complete");

  // The reward came in within the last second; the screen stays 1.2 s with its thanks.
  EXPECT_TRUE(claim->IsShowing());
  Seconds(1.3f);
  EXPECT_FALSE(claim->IsShowing());
  auto levelComplete = Screen<LevelCompletePresenter>();
  EXPECT_TRUE(levelComplete->View()->SkeletalPreview()->Owner()->ActiveSelf());
}

TEST_F(SkinRewardTest, AVideoClosedEarlyKeepsNothing) {
  Boot();
  WaitForVideo();
  ShowAfterCompleting(6);
  ads->ScriptShow(engine::sdk::AdsSdkFormat::RewardedVideo, engine::sdk::AdsShowOutcome::Skip());
  Press(View().ClaimButton());
  WatchOut();
  EXPECT_FALSE(Skin("2")->IsUnlocked());
  EXPECT_TRUE(claim->IsShowing());
  // The claim button stays, so the player can try another video.
  EXPECT_TRUE(View().ClaimButton()->Owner()->ActiveSelf());
}

// With the cheapest locked coin skin at 500, 600 gold can buy it and turns the marker on, while
// 400 cannot and turns it off.
struct NoThanksCase {
  float gold;
  bool marker;
};

class SkinRewardNoThanksTest : public SkinRewardTest, public ::testing::WithParamInterface<NoThanksCase> {};

TEST_P(SkinRewardNoThanksTest, NoThanksLetsTheSkinGoAndRefreshesTheShopMarker) {
  Boot();
  // The cheapest locked skin without a video costs 500.
  context->CurrencyRepo().SetAmount(game::CurrencyType::Gold, GetParam().gold);
  // The marker starts at the opposite of the expected value, so the test passes only if the press
  // really recomputes it.
  context->PlayerData().IsShowNotificationButtonSkinOnHome = !GetParam().marker;
  ShowAfterCompleting(6);
  Press(View().LoseItButton());
  EXPECT_FALSE(claim->IsShowing());
  EXPECT_FALSE(Skin("2")->IsUnlocked());
  EXPECT_EQ(context->PlayerData().IsShowNotificationButtonSkinOnHome, GetParam().marker);
}

INSTANTIATE_TEST_SUITE_P(Gold, SkinRewardNoThanksTest,
                         ::testing::Values(NoThanksCase{600, true}, NoThanksCase{400, false}));

// A completed level that leaves no skin to offer: the screen logs, closes at once, and
// leaves nothing behind that a press or a video could act on.
struct NothingToOfferCase {
  const char* name;
  // Passed to ShowAfterCompleting, so the progression ends up one higher: 31 gives 32, and 0 gives
  // 1.
  int completedLevel;
  const char* logged;
};

class SkinRewardNothingToOfferTest : public SkinRewardTest, public ::testing::WithParamInterface<NothingToOfferCase> {
protected:
  // Collects the ids in repository order, so two snapshots can be compared as a whole and a change
  // to any skin shows.
  std::vector<std::string> UnlockedSkins() const {
    std::vector<std::string> ids;
    for (const auto& skin : context->SkinRepository().Skins()) {
      if (skin->IsUnlocked()) ids.push_back(skin->Id());
    }
    return ids;
  }
};

TEST_P(SkinRewardNothingToOfferTest, TheScreenLogsClosesAndIgnoresItsButtons) {
  Boot();
  // With a video ready, a press that still reached the claim would play it and unlock something,
  // so the unchanged state below means more than a missing video.
  WaitForVideo();
  const auto unlocked = UnlockedSkins();
  const std::string worn = context->PlayerData().SelectedSkinId;
  engine::LogCapture log;
  ShowAfterCompleting(GetParam().completedLevel);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().logged));
  EXPECT_FALSE(claim->IsShowing());
  EXPECT_EQ(claim->OfferedSkin(), nullptr);

  // The presses come while the closed screen may still be shrinking, when its buttons can still
  // exist on an active object.
  Press(View().ClaimButton());
  Press(View().LoseItButton());
  WatchOut();
  EXPECT_EQ(Toasts(), 0) << "no video was asked for";
  EXPECT_EQ(UnlockedSkins(), unlocked);
  EXPECT_EQ(context->PlayerData().SelectedSkinId, worn);
  EXPECT_TRUE(analytics->EventsNamed("unlock_items").empty());
  EXPECT_FALSE(View().Owner()->ActiveSelf()) << "shrunk away";

  // The next level with a skin still gets its screen.
  ShowAfterCompleting(6);
  EXPECT_TRUE(claim->IsShowing());
  ASSERT_NE(claim->OfferedSkin(), nullptr);
  EXPECT_EQ(claim->OfferedSkin()->Id(), "2");
}

// The two cases fail at different points: level 31 has no row at all, while row 0 exists but its
// reward matches no skin. Each has its own message.
INSTANTIATE_TEST_SUITE_P(Levels, SkinRewardNothingToOfferTest,
                         ::testing::Values(NothingToOfferCase{"NoRow", 31, "No level row 31 for its reward skin"},
                                           NothingToOfferCase{"RowNamesNoSkin", 0, "Cannot found skin id"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinRewardTest, AFullBarOverALevelWithoutARowHandsTheLevelCompleteScreenBackItsControls) {
  Boot();
  engine::LogCapture log;
  auto levelComplete = Screen<LevelCompletePresenter>();
  context->LevelProgression().SetCurrentLevelId(30); // a full skin bar
  levelComplete->Show();
  // The level complete screen has given up its touches for the skin screen. If that screen closed
  // without handing them back, the player would be stuck.
  ASSERT_FALSE(levelComplete->View()->ControlRaycaster()->Enabled());
  // The progression moves on while the bar fills (as the debug panel can make it).
  context->LevelProgression().SetCurrentLevelId(32);
  Seconds(1.2f);
  claim = Screen<ClaimSkinPresenter>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No level row 31 for its reward skin"));
  EXPECT_FALSE(claim->IsShowing());
  EXPECT_TRUE(levelComplete->IsShowing());
  EXPECT_TRUE(levelComplete->View()->ControlRaycaster()->Enabled());
  // Half a second later the video button wobbles, as after any skin screen.
  const auto before = levelComplete->View()->ClaimCoinAdsButton()->GetTransform()->LocalRotation();
  // Covers the half second of waiting plus a little of the wobble, so the rotation is caught away
  // from its starting value.
  Seconds(0.7f);
  EXPECT_NE(levelComplete->View()->ClaimCoinAdsButton()->GetTransform()->LocalRotation(), before);
}

} // namespace
} // namespace screens::resulttest
