/*
 * Checks the level-complete screen from the moment it shows: coins, saved progress, the multiplier
 * video, the skin bar, each button, and where Next leads. A test boots the fixture, calls Complete
 * to set the level and show the screen, then presses buttons and steps frames before it reads the
 * results. Results are read from the context, the logged analytics events, the journal and the
 * list of heard keys. Two parameterized suites reuse the same base for the remote mansion level
 * and for the table of routes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelCompleteFixture.h"
#include "engine/core/Log.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "screens/endlevels/EndGamePresenter.h"
#include "screens/gameover/GameOverPresenter.h"
#include "screens/levelcomplete/LevelCompletePresenter.h"
#include "screens/levelcomplete/MansionSceneMemory.h"
#include "screens/skinreward/ClaimSkinPresenter.h"

namespace screens::resulttest {
namespace {

using engine::sdk::AdsSdkFormat;
using engine::sdk::AdsShowOutcome;
using Heard = std::vector<std::string>;

// Adds the screen under test to the fixture. Complete must run before View or screen is used,
// since both rely on the pointer it stores.
class LevelCompleteTest : public ResultScreensTest {
protected:
  // The screen as the gameplay scene shows it once `level` is won.
  void Complete(int level) {
    // The level is set before Show because showing is what pays that level and moves progress on:
    // after Complete(1) the current stage is already 2.
    context->LevelProgression().SetCurrentLevelId(level);
    screen = Screen<LevelCompletePresenter>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->View(), nullptr);
    screen->Show();
  }
  LevelCompleteView& View() const { return *screen->View(); }
  // The placeholder makes a missing text fail its comparison with a readable message instead of
  // crashing the test.
  std::string TextOf(engine::ui::Text* text) const { return text ? text->GetText() : "<none>"; }
  // A missing button counts as inactive, so a check that expects false holds for an absent button
  // as well as a hidden one.
  bool Active(engine::ui::Button* button) const { return button && button->Owner()->ActiveSelf(); }
  std::vector<engine::sdk::StandInAnalyticsSdk::LoggedEvent> CoinSources() const {
    return analytics->EventsNamed("coin_source");
  }

  std::shared_ptr<LevelCompletePresenter> screen;
};

TEST_F(LevelCompleteTest, ShowingPaysTheLevelsCoinsAdvancesAndSaves) {
  Boot();
  // The starting 100 is not logged as a coin source, which is why exactly one event is expected
  // below. It also separates the total from the payment: 100 + 50 = 150.
  context->CurrencyRepo().Source(game::CurrencyType::Gold, 100, false);
  Complete(1);
  EXPECT_EQ(TextOf(View().CoinAmountText()), "50");
  EXPECT_EQ(TextOf(View().MultiplierText()), "X3");
  // This 150 is the video offer, 50 coins times 3. It only happens to equal the new total of 100 +
  // 50.
  EXPECT_EQ(TextOf(View().ClaimAdCoinText()), "150");
  EXPECT_EQ(Gold().TotalAmount(), 150);
  const auto sources = CoinSources();
  ASSERT_EQ(sources.size(), 1u);
  // The event carries the balance after the payment, 150, next to the amount paid, 50.
  EXPECT_EQ(Param(sources[0], "current"), "150");
  EXPECT_EQ(Param(sources[0], "amount"), "50");
  EXPECT_EQ(Param(sources[0], "trigger"), "_level_complete");

  EXPECT_EQ(context->LevelProgression().CurrentStageId(), 2) << "the level stays won whatever comes next";
  // Progress is checked in the player data as well as in the progression, because the two are
  // separate values and must agree.
  EXPECT_EQ(context->PlayerData().CurrentLevelId, 2);
  EXPECT_EQ(TheJournal().checkShowUI, 1);
  EXPECT_TRUE(View().ControlRaycaster()->Enabled());
  EXPECT_FALSE(Active(View().HomeButton())) << "only past level 5";
  EXPECT_TRUE(Active(View().NextLevelButton()));
  EXPECT_TRUE(Active(View().ClaimCoinAdsButton()));
  EXPECT_FALSE(Active(View().ReplayButton())) << "the mansion replaces replay";
  EXPECT_FALSE(Active(View().SkinButton()));
  EXPECT_TRUE(Active(View().MansionButton()));

  // The count-up is animated, so the text is read only after 72 frames, while the balance itself
  // was already right at once.
  Seconds(1.2f);
  EXPECT_EQ(TextOf(View().CurrentCoinText()), "150") << "counted up to the new total";
}

TEST_F(LevelCompleteTest, ALevelWithoutARowPaysNothingButIsStillWon) {
  Boot();
  // Capturing starts after Boot, so the error found below comes from completing the level and not
  // from starting up.
  engine::LogCapture log;
  Complete(40);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The completed level has no row"));
  EXPECT_EQ(Gold().TotalAmount(), 0);
  EXPECT_EQ(TextOf(View().CoinAmountText()), "0");
  EXPECT_EQ(context->LevelProgression().CurrentStageId(), 41);
  EXPECT_TRUE(View().ControlRaycaster()->Enabled());
}

TEST_F(LevelCompleteTest, TheMultiplierVideoPaysOnceOnTopOfTheLevelsCoins) {
  Boot();
  // The video must be loaded before the button is pressed; without one the press shows a notice
  // instead, as the offline test checks.
  WaitForVideo();
  Complete(1);
  ASSERT_EQ(Gold().TotalAmount(), 50);
  Press(View().ClaimCoinAdsButton());
  WatchOut();
  // The video adds 150 to the 50 already paid at show, so the total is 200. It does not replace
  // the first payment.
  EXPECT_EQ(Gold().TotalAmount(), 200);
  const auto sources = CoinSources();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(Param(sources[1], "current"), "200");
  EXPECT_EQ(Param(sources[1], "amount"), "150");
  EXPECT_EQ(Param(sources[1], "trigger"), "_ads_level_complete");
  // The offer is withdrawn once it has paid, so the same level cannot be multiplied twice.
  EXPECT_FALSE(Active(View().ClaimCoinAdsButton()));
  Seconds(1.2f);
  EXPECT_EQ(TextOf(View().CurrentCoinText()), "200");

  // A later video of another screen pays that screen only.
  auto gameOver = Screen<GameOverPresenter>();
  framework::EventBus::Broadcast(framework::EventKey::GameOver);
  WaitForVideo();
  Press(gameOver->View()->HintButton());
  WatchOut();
  EXPECT_EQ(Gold().TotalAmount(), 200);
  // GameOver is not one of the recorded keys, so the broadcast above leaves no entry here. After
  // both videos the list holds a single key.
  EXPECT_EQ(heard, (Heard{"lvcom"}));
}

TEST_F(LevelCompleteTest, AMultiplierVideoClosedEarlyNeverPaysLater) {
  Boot();
  WaitForVideo();
  Complete(1);
  // The script covers one show only. The videos watched later in this test end normally, which is
  // why the last request pays.
  ads->ScriptShow(AdsSdkFormat::RewardedVideo, AdsShowOutcome::Skip());
  Press(View().ClaimCoinAdsButton());
  WatchOut();
  EXPECT_EQ(Gold().TotalAmount(), 50);
  EXPECT_TRUE(Active(View().ClaimCoinAdsButton())) << "the offer stays";

  // Another screen's reward does not pay the abandoned request.
  auto gameOver = Screen<GameOverPresenter>();
  framework::EventBus::Broadcast(framework::EventKey::GameOver);
  WaitForVideo();
  Press(gameOver->View()->HintButton());
  WatchOut();
  // Guards against a reward callback left over from the closed video: if it were still waiting,
  // this other reward would raise the total to 200.
  EXPECT_EQ(Gold().TotalAmount(), 50);

  // Asking again pays once.
  WaitForVideo();
  Press(View().ClaimCoinAdsButton());
  WatchOut();
  // The level's 50 plus one payment of 150. A second callback still pending from the first press
  // would make it 350.
  EXPECT_EQ(Gold().TotalAmount(), 200);
}

TEST_F(LevelCompleteTest, WithoutAVideoTheMultiplierShowsTheNotice) {
  Boot({}, engine::sdk::AdsSdkMode::Offline);
  Complete(1);
  Press(View().ClaimCoinAdsButton());
  // Checked without stepping a frame, so the notice has to appear within the press itself.
  EXPECT_EQ(Toasts(), 1);
  EXPECT_EQ(LastToastText(), kNoVideoText);
  // Steps through the time a video would have taken, to show that no payment arrives late.
  WatchOut();
  EXPECT_EQ(Gold().TotalAmount(), 50);
}

TEST_F(LevelCompleteTest, TheSkinBarRunsFromTheLastStepToThisOne) {
  Boot();
  Complete(2); // skin progress 2 of 4
  // The bar starts at the step before this level, 1 of 4, and then runs to 2 of 4, so it reads
  // 0.25 now and 0.5 after the animation.
  EXPECT_FLOAT_EQ(View().SkinProgressFill()->FillAmount(), 0.25f);
  EXPECT_TRUE(View().SkinProgressFill()->Owner()->ActiveSelf());
  EXPECT_FALSE(View().SkeletalPreview()->Owner()->ActiveSelf());
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(View().SkinProgressFill()->FillAmount(), 0.5f);
  EXPECT_EQ(TextOf(View().SkinPercentageText()), "50% unlocked");
  EXPECT_FALSE(Screen<ClaimSkinPresenter>()->IsShowing()) << "no skin yet";
  EXPECT_TRUE(View().ControlRaycaster()->Enabled());
}

TEST_F(LevelCompleteTest, AFullSkinBarLocksTheScreenUntilTheSkinScreenCloses) {
  Boot();
  Complete(9); // skin progress 5 of 5, a video skin
  // The screen is locked as soon as it shows, before the bar has filled, so the player cannot
  // leave ahead of the skin offer.
  EXPECT_FALSE(View().ControlRaycaster()->Enabled());
  auto claim = Screen<ClaimSkinPresenter>();
  Seconds(1.2f);
  ASSERT_TRUE(claim->IsShowing());
  EXPECT_EQ(TextOf(View().SkinPercentageText()), "100% unlocked");
  EXPECT_FALSE(View().ControlRaycaster()->Enabled());
  // Turning the skin down also unlocks the controls, so declining cannot leave the player stuck.
  Press(claim->View()->LoseItButton());
  EXPECT_TRUE(View().ControlRaycaster()->Enabled());
  // Half a second later the video button wobbles.
  const auto before = View().ClaimCoinAdsButton()->GetTransform()->LocalRotation();
  Seconds(0.7f);
  EXPECT_NE(View().ClaimCoinAdsButton()->GetTransform()->LocalRotation(), before);
}

TEST_F(LevelCompleteTest, NextOnAnOrdinaryLevelGoesOnInThisScene) {
  Boot();
  Complete(2);
  Press(View().NextLevelButton());
  EXPECT_EQ(heard, (Heard{"nextLevel"}));
  EXPECT_FALSE(screen->IsShowing());
  // Next only announces the move. The step from 2 to 3 was made when the screen showed, and a
  // second one here would skip a level.
  EXPECT_EQ(context->LevelProgression().CurrentStageId(), 3) << "advanced once, at show";
}

TEST_F(LevelCompleteTest, ReplayPlaysTheLevelJustWonAgain) {
  // Replay and the mansion share a place, and the mansion has it by default. Turning the remote
  // flag off brings replay back.
  Boot({{"replace_replay", "false"}});
  Complete(3);
  EXPECT_TRUE(Active(View().ReplayButton()));
  EXPECT_FALSE(Active(View().MansionButton()));
  ASSERT_EQ(context->LevelProgression().CurrentStageId(), 4);
  Press(View().ReplayButton());
  EXPECT_EQ(heard, (Heard{"restart"}));
  // Showing the screen had moved the stage from 3 to 4, so replay must step it back in both the
  // progression and the player data before the level restarts.
  EXPECT_EQ(context->LevelProgression().CurrentStageId(), 3);
  EXPECT_EQ(context->PlayerData().CurrentLevelId, 3);
  EXPECT_FALSE(screen->IsShowing());
}

// The home button shows from level six on.
TEST_F(LevelCompleteTest, HomeAfterLevelSixGoesToTheMenuWithTheLevelAfterItNext) {
  Boot();
  Complete(6);
  Seconds(1.2f);
  Press(Screen<ClaimSkinPresenter>()->View()->LoseItButton());
  EXPECT_TRUE(Active(View().HomeButton()));
  Press(View().HomeButton());
  ASSERT_TRUE(FramesUntil([] { return TheJournal().menuEntries == 1; }));
  // Leaving for the menu keeps the step made at show, 6 to 7, even though the play scene is gone
  // by now.
  EXPECT_EQ(context->LevelProgression().CurrentStageId(), 7);
}

TEST_F(LevelCompleteTest, TheMansionButtonOpensTheMansionOnlyPastItsLevel) {
  Boot({{"mansion_level", "3"}});
  // Winning the mansion level itself is not enough: with the level at 3, completing 3 gives the
  // notice and completing 4 opens the mansion.
  Complete(3);
  Press(View().MansionButton());
  EXPECT_EQ(Toasts(), 1);
  EXPECT_EQ(LastToastText(), "解锁豪宅在关卡 3");
  // Gives a scene load started by mistake time to finish, so that the zero below means something.
  Seconds(1);
  EXPECT_EQ(TheJournal().mansionEntries, 0);

  screen->Hide();
  Complete(4);
  Press(View().MansionButton());
  ASSERT_TRUE(FramesUntil([] { return TheJournal().mansionEntries == 1; }));
  // The memory tells the mansion to run its introduction. Next leaves it on the intro route, but
  // the button must not.
  EXPECT_FALSE(context->ShortTermMemory().HasMemory<OpenMansionFirstRoom>()) << "a plain visit";
}

// The remote value is kept as text, the form in which it is delivered, so values out of range go
// through the same parsing as valid ones.
struct MansionLevelCase {
  const char* remote;
  int expected;
};

// WithParamInterface adds the parameter to an existing fixture. A class of its own keeps these
// cases apart from the plain tests above.
class LevelCompleteMansionLevelTest : public LevelCompleteTest,
                                      public ::testing::WithParamInterface<MansionLevelCase> {};

TEST_P(LevelCompleteMansionLevelTest, TheRemoteMansionLevelIsKeptWithinTheGamesLevels) {
  Boot({{"mansion_level", GetParam().remote}});
  Complete(1);
  // The value is held between 1 and 31: 0 and -7 both give 1, 99999 gives 31, and 5 passes
  // unchanged.
  EXPECT_EQ(screen->MansionLevel(), GetParam().expected);
}

// 31 levels, the mansion intro's row 0 included.
INSTANTIATE_TEST_SUITE_P(Remote, LevelCompleteMansionLevelTest,
                         ::testing::Values(MansionLevelCase{"5", 5}, MansionLevelCase{"0", 1},
                                           MansionLevelCase{"-7", 1}, MansionLevelCase{"99999", 31}));

TEST_F(LevelCompleteTest, TheRateDialogOpensOnARateLevelUntilThePlayerHasRated) {
  Boot();
  Complete(6);
  EXPECT_EQ(rateDialogs, 1);
  screen->Hide();
  context->PlayerData().Rated = true;
  // The same level is shown again with only the rated flag changed, so the flag alone explains why
  // no second dialog opens.
  Complete(6);
  EXPECT_EQ(rateDialogs, 1);
  screen->Hide();
  // The flag is cleared again so that level 2 is turned down for its number and not because the
  // player has rated.
  context->PlayerData().Rated = false;
  Complete(2);
  EXPECT_EQ(rateDialogs, 1) << "not a rate level";
}

TEST_F(LevelCompleteTest, TheSkinButtonAsksTheSceneForItsShop) {
  Boot({{"replace_replay", "false"}});
  Complete(2);
  // The button is hidden by default, as the first test checks, so it is switched on here before
  // the press.
  View().SetActiveSkinBut(true);
  Press(View().SkinButton());
  EXPECT_EQ(TheJournal().skinShop, 1);
}

// ---------------------------------------------------------------- routing of Next

enum class Rooms { None, Free, FreeWithRenter, Full };
// Where Next can lead. RentDue covers both the first collection and the later ones, since both
// leave the same memory for the mansion.
enum class Route { NextLevel, RenterOffer, MansionIntro, RentDue, EndOfLevels };

// One row of the routing table: the level just won, the saved player state, the rooms, and the
// route expected from them.
struct RouteCase {
  // Becomes part of the test name, so it must be unique within the table and hold only letters,
  // digits or underscores.
  const char* name;
  int level;
  // Shifts the renter and rent levels. With 20 the first renter level is 25, out of the way of
  // levels 2 and 3. With -4 the first collection falls on level 4. With -2 rent is due on reaching
  // level 6, that is, after winning 5.
  int offset;
  // Above zero marks a replay, which skips the mansion intro and the first collection but not the
  // renter offer.
  int replays;
  Rooms rooms;
  bool hasRenterOffer;
  Route expected;
  // Without a mansion scene in the game, its routes and the renter offer are skipped.
  bool withMansion = true;
};

class LevelCompleteRouteTest : public LevelCompleteTest, public ::testing::WithParamInterface<RouteCase> {
protected:
  // Only the guest room (2 places) is open, with this many renters.
  void SetRooms(Rooms rooms) {
    game::RenterManager& manager = context->RenterManager();
    // Every room is locked first, so the outcome does not depend on which rooms a new game starts
    // with.
    for (game::RentRoom& room : manager.Rooms())
      room.SetUnlocked(false);
    if (rooms == Rooms::None) return;
    game::RentRoom* guest = manager.GetRoom("2");
    ASSERT_NE(guest, nullptr);
    guest->SetUnlocked(true);
    // None, one or both of the two places are taken, by the renters with ids 1 and 2. Full
    // therefore means no place is left to offer.
    const int renters = rooms == Rooms::Free ? 0 : rooms == Rooms::FreeWithRenter ? 1 : 2;
    for (int i = 0; i < renters; ++i)
      guest->AddRenter(game::Renter(context->RenterRepo().Get(std::to_string(i + 1))));
  }
};

TEST_P(LevelCompleteRouteTest, NextTakesTheFirstRouteThatApplies) {
  const RouteCase& c = GetParam();
  Boot({{"mansion_level", "3"}});
  // SetUp has set a mansion scene for every test, so the cases without one must remove it before
  // the screen shows.
  if (!c.withMansion) LevelCompletePresenter::SetMansionScene(std::nullopt);
  TheJournal().hasRenterOffer = c.hasRenterOffer;
  context->PlayerData().OffsetOptionsHorizontal = c.offset;
  context->PlayerData().ReplayCount = c.replays;
  Complete(c.level);
  // The rooms are set after the screen shows and still decide the route, so the choice is made
  // when Next is pressed.
  SetRooms(c.rooms);
  if (ClaimSkinPresenter* claim = Screen<ClaimSkinPresenter>().get(); claim) claim->Hide();
  Press(View().NextLevelButton());
  // Long enough for a scene load to finish, so entries to the mansion can be counted, and a wrong
  // move there would be caught.
  Seconds(2);

  const bool intro = context->ShortTermMemory().HasMemory<OpenMansionFirstRoom>();
  const bool due = context->ShortTermMemory().HasMemory<OpenRenterDue>();
  // The host is null once the mansion has replaced the play scene. The end screen is not one of
  // the four added at start, so its presence is checked before it is fetched.
  const auto endGame =
      Host() && Host()->HasViewPresenter<EndGamePresenter>() ? Host()->GetViewPresenter<EndGamePresenter>() : nullptr;
  switch (c.expected) {
  case Route::NextLevel:
    EXPECT_EQ(heard, (Heard{"nextLevel"}));
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_EQ(TheJournal().mansionEntries, 0);
    break;
  case Route::RenterOffer:
    EXPECT_EQ(TheJournal().renterOffer, 1);
    EXPECT_TRUE(heard.empty());
    // The level-complete screen must stay up, since the host's offer opens above it; on the plain
    // route it hides.
    EXPECT_TRUE(screen->IsShowing()) << "the offer comes over it";
    break;
  case Route::MansionIntro:
    EXPECT_TRUE(intro);
    EXPECT_FALSE(due);
    EXPECT_EQ(TheJournal().mansionEntries, 1);
    break;
  case Route::RentDue:
    // Exactly one of the two memories may be set, because they tell the mansion which visit to
    // play on entry.
    EXPECT_TRUE(due);
    EXPECT_FALSE(intro);
    EXPECT_EQ(TheJournal().mansionEntries, 1);
    break;
  case Route::EndOfLevels:
    ASSERT_NE(endGame, nullptr);
    EXPECT_TRUE(endGame->IsShowing());
    EXPECT_TRUE(screen->IsShowing());
    EXPECT_TRUE(heard.empty());
    break;
  }
  // Routes that stay in the play scene must leave no memory behind, or a later visit to the
  // mansion would play the wrong scene.
  if (c.expected != Route::MansionIntro && c.expected != Route::RentDue) {
    EXPECT_FALSE(intro || due);
    EXPECT_EQ(TheJournal().mansionEntries, 0);
  }
}

// With the offset o: renter levels o+5 and every sixth after, the first collection at
// o+8, rent due when the level reached is o+8 or every sixth after it.
INSTANTIATE_TEST_SUITE_P(
    Routes, LevelCompleteRouteTest,
    ::testing::Values(
        RouteCase{"Plain", 2, 20, 0, Rooms::Free, true, Route::NextLevel},
        RouteCase{"MansionIntroOnAFirstPlay", 3, 20, 0, Rooms::None, true, Route::MansionIntro},
        RouteCase{"NoIntroOnAReplay", 3, 20, 1, Rooms::None, true, Route::NextLevel},
        RouteCase{"FirstCollection", 4, -4, 0, Rooms::FreeWithRenter, true, Route::RentDue},
        RouteCase{"FirstCollectionWithNobody", 4, -4, 0, Rooms::Free, true, Route::NextLevel},
        RouteCase{"NoFirstCollectionOnAReplay", 4, -4, 1, Rooms::FreeWithRenter, true, Route::NextLevel},
        RouteCase{"RenterOffer", 5, 0, 0, Rooms::Free, true, Route::RenterOffer},
        RouteCase{"RenterOfferOnAReplay", 5, 0, 1, Rooms::FreeWithRenter, true, Route::RenterOffer},
        RouteCase{"NoRenterOfferScreen", 5, 0, 0, Rooms::Free, false, Route::NextLevel},
        RouteCase{"RoomsFullCollectRent", 5, 0, 0, Rooms::Full, true, Route::RentDue},
        RouteCase{"NoRoomsAndNobody", 5, 0, 0, Rooms::None, true, Route::NextLevel},
        RouteCase{"RentDue", 5, -2, 0, Rooms::FreeWithRenter, true, Route::RentDue},
        RouteCase{"RentDueWithNobody", 5, -2, 0, Rooms::Free, true, Route::NextLevel},
        RouteCase{"LastLevel", 30, 20, 0, Rooms::FreeWithRenter, true, Route::EndOfLevels},
        RouteCase{"NoMansionNoIntro", 3, 20, 0, Rooms::None, true, Route::NextLevel, false},
        RouteCase{"NoMansionNoFirstCollection", 4, -4, 0, Rooms::FreeWithRenter, true, Route::NextLevel, false},
        RouteCase{"NoMansionNoRenterOffer", 5, 0, 0, Rooms::Free, true, Route::NextLevel, false},
        RouteCase{"NoMansionNoRentDue", 5, -2, 0, Rooms::FreeWithRenter, true, Route::NextLevel, false},
        RouteCase{"NoMansionLastLevel", 30, 20, 0, Rooms::FreeWithRenter, true, Route::EndOfLevels, false}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace screens::resulttest
