/*
 * Checks the screen of a lost level: a ten second count that reloads the level at zero, and the
 * ways to end it early by giving up, by a rewarded video or by hiding. A test boots, loses the
 * level through the GameOver event, lets time pass and presses buttons. Results are read from the
 * screen's text and circle, from the journal's count of level entries and from the events heard.
 * Booting enters the level once, so a second entry means a reload.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelCompleteFixture.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "screens/gameover/GameOverPresenter.h"

namespace screens::resulttest {
namespace {

using Heard = std::vector<std::string>;

class GameOverTest : public ResultScreensTest {
protected:
  void LoseTheLevel() {
    // The screen must exist before the broadcast, because it shows itself in answer to that event.
    gameOver = Screen<GameOverPresenter>();
    ASSERT_NE(gameOver, nullptr);
    ASSERT_NE(gameOver->View(), nullptr);
    framework::EventBus::Broadcast(framework::EventKey::GameOver);
    ASSERT_TRUE(gameOver->IsShowing());
  }
  std::string TimeText() const { return gameOver->View()->TimeText()->GetText(); }
  float Fill() const { return gameOver->View()->CircleTimeImage()->FillAmount(); }

  std::shared_ptr<GameOverPresenter> gameOver;
};

TEST_F(GameOverTest, TheCountRunsDownEveryWholeSecondAndTheLevelReloadsAtZero) {
  Boot();
  LoseTheLevel();
  EXPECT_EQ(TimeText(), "10");
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  EXPECT_TRUE(gameOver->View()->GiveUpButton()->Owner()->ActiveInHierarchy());

  // Half a second into each second the text shows the whole seconds left, and the circle
  // has emptied in proportion.
  Seconds(0.5f);
  std::vector<std::string> shown;
  float lastFill = Fill();
  for (int second = 9; second >= 0; --second) {
    shown.push_back(TimeText());
    // Sampling halfway through each second keeps clear of the moment the text changes. After 0.5
    // seconds 9.5 are left, so the text is "9" and the circle is 0.95 full.
    EXPECT_NEAR(Fill(), (second + 0.5f) / 10.0f, 0.01f) << second;
    EXPECT_LE(Fill(), lastFill);
    lastFill = Fill();
    Seconds(1.0f);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
  ASSERT_TRUE(FramesUntil([] { return TheJournal().playEntries == 2; })) << "the level is played again";
  EXPECT_TRUE(heard.empty());
}

TEST_F(GameOverTest, ASkipRewardWithThreeSecondsLeftCompletesTheLevelWithoutAReload) {
  Boot();
  WaitForVideo();
  LoseTheLevel();
  // With the half second below, 6.7 seconds have passed and 3.3 are left, which shows as "3". The
  // count therefore keeps running after the press, until the reward arrives.
  Seconds(6.2f);
  Press(gameOver->View()->HintButton());
  Seconds(0.5f);
  ASSERT_EQ(TimeText(), "3");
  WatchOut();
  EXPECT_FALSE(gameOver->IsShowing());
  EXPECT_FALSE(gameOver->Countdown().IsActive()) << "the count stops";
  EXPECT_EQ(heard, (Heard{"lvcom"})) << "no help used: a lost level skipped is not a hint";
  // Longer than the 3.3 seconds that were left, so a count still running would have reloaded the
  // level by now.
  Seconds(5);
  EXPECT_EQ(TheJournal().playEntries, 1) << "no reload follows";
}

TEST_F(GameOverTest, GivingUpReloadsAtOnce) {
  Boot();
  LoseTheLevel();
  Seconds(2);
  Press(gameOver->View()->GiveUpButton());
  ASSERT_TRUE(FramesUntil([] { return TheJournal().playEntries == 2; }));
  EXPECT_TRUE(heard.empty());
}

TEST_F(GameOverTest, WithoutAVideoTheSkipShowsTheNoticeAndTheCountGoesOn) {
  Boot({}, engine::sdk::AdsSdkMode::Offline);
  LoseTheLevel();
  Seconds(1.5f);
  Press(gameOver->View()->HintButton());
  EXPECT_EQ(Toasts(), 1);
  EXPECT_EQ(LastToastText(), kNoVideoText);
  Seconds(1);
  // 2.5 seconds have passed in all and 7.5 are left, so the failed skip neither stopped the count
  // nor restarted it.
  EXPECT_EQ(TimeText(), "7");
  EXPECT_TRUE(gameOver->IsShowing());
}

TEST_F(GameOverTest, HidingStopsTheCountWithoutAReload) {
  Boot();
  LoseTheLevel();
  Seconds(1);
  gameOver->Hide();
  // 12 seconds in all, past the end of the ten second count.
  Seconds(11);
  EXPECT_EQ(TheJournal().playEntries, 1);
  // Shown again, it counts from the top.
  framework::EventBus::Broadcast(framework::EventKey::GameOver);
  EXPECT_EQ(TimeText(), "10");
}

TEST_F(GameOverTest, AnotherScreensRewardDoesNotSkipTheLevel) {
  Boot();
  WaitForVideo();
  LoseTheLevel();
  // The multiplier video of the level complete screen is asked for meanwhile.
  auto levelComplete = Screen<LevelCompletePresenter>();
  levelComplete->Show();
  Press(levelComplete->View()->ClaimCoinAdsButton());
  // The reward belongs to the screen that asked for it, so the lost level stays lost and no
  // completion is heard.
  WatchOut();
  EXPECT_TRUE(gameOver->IsShowing());
  EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace screens::resulttest
