// The renter side of the mansion played in the whole game, by taps: a renter taken on a
// completed level's offer moves in through the mansion scene, one taken from the home
// screen through the menu's welcome, and rent is collected on its level; what the player
// got is all in the save after a restart.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WholeGame.h"
#include "engine/ui/RectTransform.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/controllers/BaseSceneController.h"
#include "game/mansion/RenterManager.h"
#include "game/scenes/MenuScene.h"
#include "level/scene/GameplayPresenter.h"
#include "mansion/acceptance/AcceptNewRenterPresenter.h"
#include "mansion/acceptance/HomeAcceptNewRenterPresenter.h"
#include "mansion/rentdue/RenterCollectDuePresenter.h"
#include "mansion/renters/RenterPresenter.h"
#include "mansion/scene/MansionScene.h"
#include "mansion/scene/MansionSceneMemory.h"
#include "mansion/screen/MansionPresenter.h"
#include "screens/home/HomePresenter.h"
#include "screens/home/MenuPresenter.h"
#include "screens/levelcomplete/LevelCompletePresenter.h"

namespace {

using testsupport::WholeGame;

// Renter levels are offset+5, the first collection offset+8. These put them on levels
// where no other screen comes up over the level complete screen (a rate dialog, a skin).
constexpr int kRenterLevelOffset = -2; // offers on level 3
// The first collection falls on -1 + 8 = 7, the level the rent test starts on; the other offset
// would put it on 6.
constexpr int kRentDueOffset = -1;     // rent on level 7

// Each test gets its own fixture and so its own game. A test calls Boot first, brings up the level
// complete or the home screen, opens the rooms and only then taps towards an offer. The lookups
// start from the current scene each time, since the tests move between the menu, a level and the
// mansion.
class RenterRun : public ::testing::Test {
protected:
  // Works in whichever scene is current, so the same T can give the menu's mansion screen or the
  // mansion scene's. Where the difference matters, the tests check the scene with In.
  template <class T> std::shared_ptr<T> Screen() const {
    game::GameContext* context = game.Context();
    if (!context || !context->IsInitialized()) return nullptr;
    auto* controller = dynamic_cast<framework::BaseSceneController<>*>(&context->CurrentSceneController());
    // The qualified call takes the base controller's presenter, so one lookup serves scenes whose
    // own presenters differ in type.
    framework::BaseScenePresenter<>* presenter =
        controller ? controller->framework::BaseSceneController<>::ScenePresenter() : nullptr;
    return presenter && presenter->HasViewPresenter<T>() ? presenter->GetViewPresenter<T>() : nullptr;
  }
  template <class T> bool In() const {
    game::GameContext* context = game.Context();
    return context && context->IsInitialized() && dynamic_cast<T*>(&context->CurrentSceneController());
  }
  // Looks the screen up on every try, so it also works across a change of scene. Tests pass a
  // smaller limit where the screen has to follow soon.
  template <class T> bool UntilShown(int limit = 1200) {
    return game.Until(
        [this] {
          auto screen = Screen<T>();
          return screen && screen->IsShowing();
        },
        limit);
  }
  // Demands an active object first: a tap on the place of a hidden button would reach whatever
  // else is there. The failure then names the object.
  void Tap(const engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->ActiveInHierarchy()) << object->Name();
    const auto corners = object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    game.Tap((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    game.Frames(2);
  }
  // Guards the Owner() call against null and passes on to the overload above, which also checks
  // that the object is active.
  template <class C> void Tap(const C* component) {
    ASSERT_NE(component, nullptr);
    Tap(component->Owner());
  }
  void Boot(const nlohmann::ordered_json& save, int offset = kRenterLevelOffset) {
    ASSERT_TRUE(game.WriteSave(save));
    game.Start();
    ASSERT_TRUE(game.Until([this] { return game.Context() && game.Context()->IsInitialized(); }));
    // The offset is set on the loaded player data and is not part of the save passed in, so it has
    // to wait for the context. It must be in place before the level ends, when the renter levels
    // matter.
    game.Context()->PlayerData().OffsetOptionsHorizontal = offset;
  }
  game::RenterManager& Renters() const { return game.Context()->RenterManager(); }
  // Unlocks the rooms directly, without a purchase, so that a new renter has somewhere to live.
  void OpenEveryRentRoom() {
    for (game::RentRoom& room : Renters().Rooms())
      room.SetUnlocked(true);
  }
  int Coins() const { return game.Context()->CurrencyRepo().GetCurrency(game::CurrencyType::Gold)->TotalAmount(); }
  // Adds up the renters over the rooms: two in one room and one in another give 3, and 0 means
  // that nobody has moved in.
  int Housed() const {
    int housed = 0;
    for (const game::RentRoom& room : Renters().Rooms())
      housed += room.RenterCount();
    return housed;
  }
  // Plays level `level` to its end (the level's own completion signal), then waits for
  // the level complete screen.
  void CompleteLevel() {
    // The signal is held back until the level's script is reported done, so it does not arrive
    // while the level is still being set up.
    ASSERT_TRUE(game.Until([this] { return game.Gameplay() && game.Gameplay()->LevelScriptDone(); }));
    framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
    ASSERT_TRUE(UntilShown<screens::LevelCompletePresenter>());
    auto complete = Screen<screens::LevelCompletePresenter>();
    // The next level button may become active later than the screen itself, and callers tap it
    // straight away, so it is waited for separately.
    ASSERT_TRUE(game.Until([&] {
      auto* next = complete->View() ? complete->View()->NextLevelButton() : nullptr;
      return next && next->Owner()->ActiveInHierarchy();
    }));
    game.Frames(60);
  }

  WholeGame game;
};

TEST_F(RenterRun, ARenterTakenOnACompletedLevelMovesInThroughTheMansionScene) {
  Boot({{"CurrentStageId", 3}, {"CurrentSelectedStageId", 3}, {"SessionCount", 0}});
  CompleteLevel();
  // Comes before the tap, because the tap on the next level button is what brings up the offer.
  OpenEveryRentRoom();
  Tap(Screen<screens::LevelCompletePresenter>()->View()->NextLevelButton());
  ASSERT_TRUE(UntilShown<mansion::RenterPresenter>()) << "the renter offer over the level complete screen";
  auto offer = Screen<mansion::RenterPresenter>();
  ASSERT_EQ(offer->View()->OfferViews().size(), 2u);
  mansion::RenterOptionView* coinOption = offer->View()->OfferViews()[1].Get();
  // The id and the coins are copied before the claim, since the option's view belongs to the level
  // scene, which the mansion scene then replaces.
  const std::string renterId = coinOption->Data()->Id;
  const int paid = coinOption->Data()->Coin;
  const int before = Coins();
  Tap(coinOption->Claim());

  // The scene is checked first, because the mansion screen looked up below also exists in the
  // menu.
  ASSERT_TRUE(game.Until([this] { return In<mansion::MansionScene>(); })) << "the mansion scene welcomes it";
  ASSERT_TRUE(UntilShown<mansion::AcceptNewRenterPresenter>());
  ASSERT_TRUE(UntilShown<mansion::MansionPresenter>(120)) << "the mansion opens around the new renter";
  EXPECT_TRUE(Renters().IsHoused(renterId));
  // Taking the renter pays the player, so the option's coins are added and not taken off.
  EXPECT_EQ(Coins(), before + paid);
  auto record = game.Context()->ShortTermMemory().RetrieveMemory<mansion::AcceptNewRenter>();
  ASSERT_NE(record, nullptr);
  // The record is still there while the mansion scene is open and says that the renter came from a
  // completed level. It is gone once the scene is left, as checked further down.
  EXPECT_TRUE(record->AtLevelComplete());

  mansion::MansionView* mansionView = Screen<mansion::MansionPresenter>()->View();
  ASSERT_NE(mansionView, nullptr);
  EXPECT_FALSE(mansionView->HomeButton()->Owner()->ActiveSelf()) << "no home in the mansion scene";
  EXPECT_TRUE(mansionView->GetActiveNextLevelButton());
  // IsHoused speaks for the stored data only, so the view's own renters are searched as well.
  // Empty entries are skipped.
  const bool housedInView = [&] {
    for (const auto& renter : mansionView->Renters())
      if (renter && renter->Id() == renterId) return true;
    return false;
  }();
  EXPECT_TRUE(housedInView) << "the new renter walks in its room";

  Tap(mansionView->NextLevelButton());
  ASSERT_TRUE(game.Until([this] { return game.Gameplay() && game.Gameplay()->LevelScriptDone(); }));
  EXPECT_EQ(game.Context()->PlayerData().CurrentLevelId, 4);
  EXPECT_FALSE(game.Context()->ShortTermMemory().HasMemory<mansion::AcceptNewRenter>()) << "forgotten at exit";

  game.Restart();
  // Renters() and Coins() go through the context, so it has to be ready again before either is
  // used.
  ASSERT_TRUE(game.Until([this] { return game.Context() && game.Context()->IsInitialized(); }));
  EXPECT_TRUE(Renters().IsHoused(renterId)) << "the renter is in the save";
  EXPECT_EQ(Coins(), before + paid);
}

TEST_F(RenterRun, DecliningTheOfferGoesOnToTheNextLevel) {
  Boot({{"CurrentStageId", 3}, {"CurrentSelectedStageId", 3}, {"SessionCount", 0}});
  CompleteLevel();
  OpenEveryRentRoom();
  Tap(Screen<screens::LevelCompletePresenter>()->View()->NextLevelButton());
  ASSERT_TRUE(UntilShown<mansion::RenterPresenter>());
  // The next level runs in a gameplay scene too, so waiting for Gameplay() alone would succeed at
  // once on the old one. The changed instance id shows that a new scene is there.
  const std::int64_t scene = game.Gameplay()->InstanceId();
  Tap(Screen<mansion::RenterPresenter>()->View()->NoThanksButton());
  ASSERT_TRUE(game.Until([&] { return game.Gameplay() && game.Gameplay()->InstanceId() != scene; }));
  EXPECT_EQ(game.Context()->PlayerData().CurrentLevelId, 4);
  // The rooms were open, so nobody housed is the result of declining and not of a lack of space.
  EXPECT_EQ(Housed(), 0);
}

// With two sessions played and the language chosen, this save starts at home, where the fixture's
// other saves, with no session yet, go straight to a level.
TEST_F(RenterRun, ARenterTakenAtHomeIsWelcomedInTheMenuWhichClosesWithTheMansion) {
  Boot({{"CurrentStageId", 5},
        {"CurrentSelectedStageId", 5},
        {"SessionCount", 2},
        {"FirstSetLanguageOK", true},
        {"LanguageCurrent", "English"}});
  ASSERT_TRUE(UntilShown<screens::HomePresenter>());
  OpenEveryRentRoom();
  Tap(Screen<screens::HomePresenter>()->View()->RenterButton());
  ASSERT_TRUE(UntilShown<mansion::RenterPresenter>());
  EXPECT_TRUE(Screen<screens::HomePresenter>()->IsShowing()) << "over the home screen";
  auto offer = Screen<mansion::RenterPresenter>();
  // The second option again, taken with at() so that a list that is too short throws instead of
  // reading past its end.
  mansion::RenterOptionView* coinOption = offer->View()->OfferViews().at(1).Get();
  const std::string renterId = coinOption->Data()->Id;
  Tap(coinOption->Claim());
  ASSERT_TRUE(UntilShown<mansion::HomeAcceptNewRenterPresenter>(120));
  EXPECT_FALSE(offer->IsShowing());
  EXPECT_FALSE(Screen<screens::HomePresenter>()->IsShowing());
  // In the menu the record is already gone when the welcome shows, whereas the mansion scene keeps
  // it until the scene is left.
  EXPECT_FALSE(game.Context()->ShortTermMemory().HasMemory<mansion::AcceptNewRenter>()) << "read once";
  ASSERT_TRUE(UntilShown<mansion::MansionPresenter>(60));
  EXPECT_TRUE(Renters().IsHoused(renterId));

  mansion::MansionView* mansionView = Screen<mansion::MansionPresenter>()->View();
  ASSERT_NE(mansionView, nullptr);
  // Opened from the menu, the mansion offers the way home and no next level button, the reverse of
  // what the mansion scene shows.
  EXPECT_FALSE(mansionView->GetActiveNextLevelButton());
  Tap(mansionView->HomeButton());
  // Checked straight after the tap, so the welcome must close and home must show within the two
  // frames that Tap runs.
  EXPECT_FALSE(Screen<mansion::HomeAcceptNewRenterPresenter>()->IsShowing()) << "closed with the mansion";
  EXPECT_TRUE(Screen<screens::HomePresenter>()->IsShowing());

  game.Restart();
  ASSERT_TRUE(UntilShown<screens::HomePresenter>());
  EXPECT_TRUE(Renters().IsHoused(renterId));
}

// The save already houses renter 3 in the unlocked room 2, so rent can fall due without first
// taking a renter.
TEST_F(RenterRun, RentIsCollectedOnItsLevelAndTheMansionFollows) {
  Boot({{"CurrentStageId", 7},
        {"CurrentSelectedStageId", 7},
        {"SessionCount", 0},
        {"RentRooms", {{{"Id", "2"}, {"Unlock", true}, {"Renters", {{{"Id", "3"}}}}}}}},
       kRentDueOffset);
  ASSERT_TRUE(Renters().HasRenter()) << "the save's renter";
  CompleteLevel();
  OpenEveryRentRoom();
  Tap(Screen<screens::LevelCompletePresenter>()->View()->NextLevelButton());
  // The same button that leads to an offer on level 3 leads here to the mansion scene.
  ASSERT_TRUE(game.Until([this] { return In<mansion::MansionScene>(); })) << "rent day";
  ASSERT_TRUE(UntilShown<mansion::RenterCollectDuePresenter>());
  auto due = Screen<mansion::RenterCollectDuePresenter>();
  ASSERT_NE(due->Renter(), nullptr);
  EXPECT_EQ(due->Renter()->Id(), "3");
  // The claim is paid by a reward video, so a video has to be ready before the button is tapped.
  ASSERT_TRUE(game.Until([this] { return game.Context()->Ads().RewardVideo().IsReady(); }));
  const int before = Coins();
  Tap(due->View()->ClaimButton());
  // First waits for any rise, as the video takes time, then checks the exact sum, so a wrong
  // payment is told apart from a missing one.
  ASSERT_TRUE(game.Until([&] { return Coins() > before; }, 600)) << "the video pays the rent";
  EXPECT_EQ(Coins(), before + due->RewardCoin());
  ASSERT_TRUE(UntilShown<mansion::MansionPresenter>(120));
  EXPECT_FALSE(due->IsShowing());
  // Gives the closed rent screen time to let go of its renter, which is not expected to happen at
  // the moment it hides.
  game.Frames(90);
  EXPECT_EQ(due->Renter(), nullptr) << "back to the pool";

  mansion::MansionView* mansionView = Screen<mansion::MansionPresenter>()->View();
  ASSERT_NE(mansionView, nullptr);
  EXPECT_FALSE(mansionView->HomeButton()->Owner()->ActiveSelf());
  Tap(mansionView->NextLevelButton());
  // Waits until the next level is set up, so the restart also covers having left the mansion
  // scene.
  ASSERT_TRUE(game.Until([this] { return game.Gameplay() && game.Gameplay()->LevelScriptDone(); }));
  game.Restart();
  ASSERT_TRUE(game.Until([this] { return game.Context() && game.Context()->IsInitialized(); }));
  EXPECT_EQ(Coins(), before + due->RewardCoin()) << "the rent is in the save";
}

} // namespace
