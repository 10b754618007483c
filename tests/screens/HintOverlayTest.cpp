/*
 * Checks how the hint overlay turns a press on its skip or hint button into a rewarded video and
 * then into game events. A press records the request at once in JustSkip or JustHint. The events
 * follow only after WatchOut has let the video end with a reward: "usehelp" first, then "lvcom" or
 * "shhint", collected in order in `heard`. A recorded request outlives the video until the next
 * level, a restart or ConsumeHelpRequest clears it. Tests boot first, then show the overlay, and
 * script a video's outcome before the press that plays it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelCompleteFixture.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "screens/gameover/GameOverPresenter.h"
#include "screens/hint/HintPresenter.h"

namespace screens::resulttest {
namespace {

using engine::sdk::AdsSdkFormat;
using engine::sdk::AdsShowOutcome;
using Heard = std::vector<std::string>;

class HintOverlayTest : public ResultScreensTest {
protected:
  // Needs a booted scene. It waits for the video before showing the overlay, so the next press
  // plays one instead of raising the notice.
  void ShowOverlay() {
    WaitForVideo();
    hint = Screen<HintPresenter>();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->View(), nullptr);
    hint->Show();
  }
  void PressSkip() { Press(hint->View()->SkipButton()); }
  void PressHint() { Press(hint->View()->HintButton()); }

  std::shared_ptr<HintPresenter> hint;
};

TEST_F(HintOverlayTest, ASkipRewardUsesHelpThenCompletesTheLevelAndHides) {
  Boot();
  ShowOverlay();
  PressSkip();
  EXPECT_TRUE(hint->JustSkip()) << "counted at the request";
  EXPECT_TRUE(heard.empty()) << "the reward comes later";
  WatchOut();
  EXPECT_EQ(heard, (Heard{"usehelp", "lvcom"}));
  EXPECT_FALSE(hint->IsShowing());
  EXPECT_TRUE(hint->JustSkip());
  EXPECT_FALSE(hint->JustHint());
}

TEST_F(HintOverlayTest, AHintRewardUsesHelpThenShowsTheHintAndTheOverlayComesBack) {
  Boot();
  ShowOverlay();
  // Switched on explicitly, so the press does not depend on the state the button has after Show.
  hint->SetActiveHintButton(true);
  PressHint();
  WatchOut();
  EXPECT_EQ(heard, (Heard{"usehelp", "shhint"}));
  EXPECT_FALSE(hint->IsShowing());
  EXPECT_TRUE(hint->JustHint());

  // The next start of play shows it again, and another hint pays again.
  hint->Show();
  WaitForVideo();
  PressHint();
  WatchOut();
  // The list is never cleared between the two rounds, so it holds both pairs.
  EXPECT_EQ(heard, (Heard{"usehelp", "shhint", "usehelp", "shhint"}));
}

TEST_F(HintOverlayTest, WithoutAVideoItShowsTheNoticeAndRemembersNothing) {
  Boot({}, engine::sdk::AdsSdkMode::Offline);
  // Does not go through ShowOverlay, which would wait for a video that offline mode does not
  // deliver.
  hint = Screen<HintPresenter>();
  hint->Show();
  hint->SetActiveHintButton(true);
  PressSkip();
  PressHint();
  EXPECT_EQ(Toasts(), 2);
  EXPECT_EQ(LastToastText(), kNoVideoText);
  EXPECT_FALSE(hint->JustSkip());
  EXPECT_FALSE(hint->JustHint());
  EXPECT_TRUE(hint->IsShowing());
  // Runs on for as long as a video would take, to show that nothing is paid late.
  WatchOut();
  EXPECT_TRUE(heard.empty());
}

TEST_F(HintOverlayTest, AVideoClosedEarlyPaysNothingButStillCountsAsHelp) {
  Boot();
  ShowOverlay();
  ads->ScriptShow(AdsSdkFormat::RewardedVideo, AdsShowOutcome::Skip());
  PressSkip();
  WatchOut();
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(hint->IsShowing());
  EXPECT_TRUE(hint->JustSkip()) << "no forced interstitial after asking for help";
}

TEST_F(HintOverlayTest, ARewardOfAnotherScreensVideoLeavesTheOverlayAlone) {
  Boot();
  ShowOverlay();
  // The game over screen's skip is on screen at the same time and asks for the video.
  auto gameOver = Screen<GameOverPresenter>();
  framework::EventBus::Broadcast(framework::EventKey::GameOver);
  ASSERT_TRUE(gameOver->IsShowing());
  Press(gameOver->View()->HintButton());
  WatchOut();
  // Had the overlay taken this reward for its own, "usehelp" would be in the list as well.
  EXPECT_EQ(heard, (Heard{"lvcom"})) << "only the game over screen's own reward: no help used";
  EXPECT_TRUE(hint->IsShowing());
  EXPECT_FALSE(hint->JustSkip());
}

class HintOverlayForgetTest : public HintOverlayTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HintOverlayForgetTest, TheRequestIsForgottenWhenTheNextLevelOrARestartBegins) {
  Boot();
  ShowOverlay();
  // A video closed early leaves the request recorded without sending a reward event, so only the
  // broadcast below can clear it.
  ads->ScriptShow(AdsSdkFormat::RewardedVideo, AdsShowOutcome::Skip());
  PressSkip();
  WatchOut();
  // Without this check the expectations below would also pass if the request had never been
  // recorded.
  ASSERT_TRUE(hint->JustSkip());
  // Whatever the level's completion decided, the next level starts without the request.
  framework::EventBus::Broadcast(GetParam());
  EXPECT_FALSE(hint->JustSkip());
  EXPECT_FALSE(hint->JustHint());
}

INSTANTIATE_TEST_SUITE_P(NextLevelAndRestart, HintOverlayForgetTest,
                         ::testing::Values(framework::EventKey::NextLevel, framework::EventKey::Restart));

TEST_F(HintOverlayTest, ConsumingTheRequestAnswersItOnce) {
  Boot();
  ShowOverlay();
  ads->ScriptShow(AdsSdkFormat::RewardedVideo, AdsShowOutcome::Skip());
  hint->SetActiveHintButton(true);
  PressHint();
  WatchOut();
  // The first call answers true and clears the request, so the second finds nothing.
  EXPECT_TRUE(hint->ConsumeHelpRequest());
  EXPECT_FALSE(hint->ConsumeHelpRequest());
  EXPECT_FALSE(hint->JustHint());
}

TEST_F(HintOverlayTest, TheHintButtonComesAndGoesAndTheSkipButtonStays) {
  Boot();
  hint = Screen<HintPresenter>();
  hint->Show();
  hint->SetActiveHintButton(false);
  // Looks at the button's own flag, whereas the checks for a visible button also require its
  // parents to be active.
  EXPECT_FALSE(hint->View()->HintButton()->Owner()->ActiveSelf());
  EXPECT_TRUE(hint->View()->SkipButton()->Owner()->ActiveInHierarchy());
  hint->SetActiveHintButton(true);
  EXPECT_TRUE(hint->View()->HintButton()->Owner()->ActiveInHierarchy());
}

} // namespace
} // namespace screens::resulttest
