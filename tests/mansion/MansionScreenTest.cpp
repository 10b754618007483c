// The mansion screen in the menu, over the shipped scenery and templates: its show and
// hide, the residents it spawns, the decor offers and each way of pressing one, and its
// home and next-level buttons.
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MansionFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "framework/ServiceLocator.h"
#include "framework/services/IGameplayCamera.h"
#include "screens/common/RewardedGate.h"
#include "screens/endlevels/EndGamePresenter.h"
#include "screens/levelselect/SelectLevelPresenter.h"

namespace mansiontest {
namespace {

using nlohmann::ordered_json;

// The decor rows' ids in sheet order: the living room's Sofa (100), Lamp (150), Rug (the
// free decor), Painting (250), Plant (video); the kitchen's Table (200), Fridge, Stove.
ordered_json Decorated(std::initializer_list<const char*> ids) {
  // Only the given ids are listed, all under room 1, so this fits living room decor alone; tests
  // that need other rooms append them to the result.
  ordered_json decors = ordered_json::array();
  for (const char* id : ids)
    decors.push_back({{"Id", id}, {"IsDecorated", true}});
  return ordered_json::array({{{"Id", "1"}, {"Unlock", true}, {"Decors", decors}}});
}

// Drives the mansion screen that the menu builds. Open must come first, since it sets the
// presenter on which every other helper depends; OpenFromHome then shows the screen. The helpers
// read three separate things: the live game rows, the objects in the view and the written save.
// Tests compare them because a purchase reaches them at different moments.
class MansionScreenTest : public MansionTest {
protected:
  void Open(ordered_json save) {
    OpenTheMenu(save);
    mansion = MenuMansion();
    ASSERT_NE(mansion, nullptr);
  }
  // Opened the way a player does, from the home screen.
  void OpenFromHome() {
    Tap(Screen<screens::HomePresenter>()->View()->MansionButton());
    ASSERT_TRUE(mansion->IsShowing());
  }
  mansion::MansionView& View() const { return *mansion->View(); }
  static float CameraSize() { return engine::Camera::Main()->OrthographicSize(); }
  int Gold() const { return Context().CurrencyRepo().GetCurrency(game::CurrencyType::Gold)->TotalAmount(); }
  // Gives the live row itself, so a test sees a change as soon as the game makes it. An unknown id
  // throws, which fails the test instead of handing back a null.
  game::Decor& DecorRow(const std::string& id) const {
    for (game::DecorRoom& room : Context().MansionManager().DecorRooms())
      if (game::Decor* decor = room.GetDecor(id)) return *decor;
    throw std::runtime_error("no decor " + id);
  }
  // Keeps the order of the bar, so comparing the names also checks which offer comes first and
  // where a refill lands.
  std::vector<std::string> OfferNames() const {
    std::vector<std::string> names;
    for (const game::Decor* decor : View().GetCurrentOfferDecors())
      names.push_back(decor->Name());
    return names;
  }
  mansion::DecorOfferView* Offer(const std::string& name) const {
    // A button without a decor is skipped before its name is read. Null means that the item is not
    // on offer.
    for (mansion::DecorOfferView* offer : View().DecorOfferViews())
      if (offer->Decor() && offer->Decor()->Name() == name) return offer;
    return nullptr;
  }
  // The placed item under its point, or null.
  engine::Transform* Placed(const std::string& room, const std::string& point) const {
    // The point exists before anything is placed, so the child decides. A misspelt path gives null
    // too, just like an empty point.
    engine::Transform* at = View().FloorRoot()->Find(room + "/Points/" + point);
    return at && at->ChildCount() > 0 ? at->GetChild(0) : nullptr;
  }
  // Reads what was written to the save and not the live row, so it can still be false after a
  // claim. A decor that the save does not list counts as undecorated.
  bool SavedDecorated(const std::string& id) const {
    const ordered_json player = SavedPlayer();
    for (const auto& room : player["DecorRooms"])
      for (const auto& decor : room["Decors"])
        if (decor["Id"] == id) return decor["IsDecorated"].get<bool>();
    return false;
  }

  std::shared_ptr<mansion::MansionPresenter> mansion;
};

// ---------------------------------------------------------------- show and hide

TEST_F(MansionScreenTest, TheMenusShowAndHideInOneFrameLeaveTheCameraWhereItWas) {
  // The menu shows and hides the screen at once when it opens; a fixed -16 at the hide
  // would take the camera from 6.4 to below zero.
  Open(Player(3));
  EXPECT_FLOAT_EQ(CameraSize(), 6.4f);
  EXPECT_FALSE(mansion->IsShowing());

  OpenFromHome();
  // 40 frames outlast the half-second widening, which takes 30.
  h.Frames(40);
  EXPECT_FLOAT_EQ(CameraSize(), 22.4f) << "the show widens the view by 16 over half a second";
  Tap(View().HomeButton());
  EXPECT_FLOAT_EQ(CameraSize(), 6.4f) << "the hide takes it back at once";
  EXPECT_TRUE(Screen<screens::HomePresenter>()->IsShowing());
  EXPECT_FALSE(View().MansionRoot()->ActiveSelf());
}

TEST_F(MansionScreenTest, LeavingLevelSelectRunsTheMansionsShowAndHideAgain) {
  ordered_json save = Player(3);
  // Saved as locked, so the menu's first show spawns no pet and the one counted below must come
  // from the later show.
  save["PetSaves"] = ordered_json::array({{{"Id", "1"}, {"Unlock", false}}});
  Open(save);
  Tap(Screen<screens::HomePresenter>()->View()->LevelButton());
  // Unlocked meanwhile (as a gift would): the next show brings the pet out.
  Context().PetRepository().GetPetRuntime("1")->Unlock();
  // Starts after the menu has opened, so the save made by the first show and hide is not mistaken
  // for this one.
  engine::LogCapture log;
  Tap(Screen<screens::SelectLevelPresenter>()->View()->HomeButton());
  EXPECT_FALSE(mansion->IsShowing());
  EXPECT_EQ(View().Pets().size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Succeed in saving game")) << "the hide saved";
  EXPECT_FLOAT_EQ(CameraSize(), 6.4f);
}

TEST_F(MansionScreenTest, ResidentsAreSpawnedOnceAndOnlyInUnlockedRentRooms) {
  ordered_json save = Player(3);
  // The dog's kitchen is still locked: pets follow their own unlock, not their room's.
  save["PetSaves"] = ordered_json::array({{{"Id", "1"}, {"Unlock", true}}, {{"Id", "2"}, {"Unlock", true}}});
  // Renter 3 is housed in a room that is still locked, which separates having a renter from
  // spawning one.
  save["RentRooms"] = ordered_json::array(
      {{{"Id", "2"}, {"Unlock", true}, {"Renters", ordered_json::array({{{"Id", "1"}}, {{"Id", "2"}}})}},
       {{"Id", "5"}, {"Unlock", false}, {"Renters", ordered_json::array({{{"Id", "3"}}})}}});
  Open(save);
  ASSERT_EQ(View().Pets().size(), 2u) << "spawned by the menu's first show";
  ASSERT_EQ(View().Renters().size(), 2u) << "the attic is locked at level 3";
  EXPECT_TRUE(View().HasRenter("1"));
  EXPECT_TRUE(View().HasRenter("2"));
  EXPECT_FALSE(View().HasRenter("3"));
  // Each renter on the path of its place in the room.
  engine::Transform* guestRoom = View().FindRoomTransform(1, "GuestRoom");
  // The place in the room's list picks the path: the first renter walks Path0, the second Path1.
  EXPECT_EQ(View().Renters()[0]->GetTransform()->Parent(), guestRoom->Find("RenterPaths/Path0"));
  EXPECT_EQ(View().Renters()[1]->GetTransform()->Parent(), guestRoom->Find("RenterPaths/Path1"));

  OpenFromHome();
  Tap(View().HomeButton());
  // A second show must find the residents already there; spawning on every show would double both
  // counts.
  OpenFromHome();
  EXPECT_EQ(View().Pets().size(), 2u);
  EXPECT_EQ(View().Renters().size(), 2u);
}

TEST_F(MansionScreenTest, RoomOverlaysShowTheLockAndUnlockLevelOfEachRoom) {
  Open(Player(26));
  OpenFromHome();
  struct Case {
    int floor;
    const char* room;
    bool locked;
  };
  // Level 26 is exactly where the kitchen unlocks, so its row checks that the limit itself counts
  // as reached. The upper floor needs more.
  for (const Case& c : {Case{1, "LivingRoom", false}, Case{1, "GuestRoom", false}, Case{1, "Kitchen", false},
                        Case{2, "Bedroom", true}, Case{2, "Attic", true}, Case{2, "Studio", true}}) {
    auto* overlay =
        View().FindRoomTransform(c.floor, c.room)->Owner()->GetComponentInChildren<mansion::DecorRoomView>(true);
    ASSERT_NE(overlay, nullptr) << c.room;
    EXPECT_EQ(overlay->Locked(), c.locked) << c.room;
  }
  auto* studio = View().FindRoomTransform(2, "Studio")->Owner()->GetComponentInChildren<mansion::DecorRoomView>(true);
  EXPECT_EQ(studio->TextUnlock()->GetText(), "完成关卡30后解锁");
  EXPECT_EQ(View().DecorRoomViews().size(), 6u);
  Tap(View().HomeButton());
  EXPECT_TRUE(View().DecorRoomViews().empty());
}

TEST_F(MansionScreenTest, TheBarOffersTheNextUndecoratedItemsAndEmptiesOnHide) {
  // 120 coins lie between the two prices checked below: the Sofa at 100 is within reach, the Lamp
  // at 150 is not.
  Open(Player(3, "English", 120));
  OpenFromHome();
  EXPECT_EQ(OfferNames(), (std::vector<std::string>{"Sofa", "Lamp", "Rug"}));
  // The free decor is a video row: it is offered free, without the video mark.
  mansion::DecorOfferView* rug = Offer("Rug");
  EXPECT_EQ(rug->CoinText()->GetText(), "免费");
  EXPECT_FALSE(rug->AdsMark()->Owner()->ActiveSelf());
  EXPECT_FALSE(rug->CoinImage()->Owner()->ActiveSelf());
  // A coin price the player cannot pay is red, one within reach black.
  EXPECT_EQ(Offer("Sofa")->CoinText()->GetText(), "100");
  EXPECT_EQ(Offer("Sofa")->CoinText()->GetColor(), (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(Offer("Lamp")->CoinText()->GetColor(), (engine::Color{1, 0, 0, 1}));

  Tap(View().HomeButton());
  EXPECT_EQ(View().OfferCount(), 0);
  EXPECT_EQ(View().ContainerDecor()->ChildCount(), 0u) << "the buttons went back to the pool";
}

TEST_F(MansionScreenTest, TheBarShrinksWhenFewerItemsRemain) {
  ordered_json save = Player(30, "English", 5000);
  // With the living room, the Table and room 4 all done, only Fridge and Stove remain for a bar
  // that otherwise holds three.
  save["DecorRooms"] = Decorated({"1", "2", "3", "4", "5"});
  save["DecorRooms"].push_back({{"Id", "3"}, {"Unlock", true}, {"Decors", {{{"Id", "6"}, {"IsDecorated", true}}}}});
  save["DecorRooms"].push_back({{"Id", "4"},
                                {"Unlock", true},
                                {"Decors",
                                 {{{"Id", "9"}, {"IsDecorated", true}},
                                  {{"Id", "10"}, {"IsDecorated", true}},
                                  {{"Id", "11"}, {"IsDecorated", true}},
                                  {{"Id", "12"}, {"IsDecorated", true}}}}});
  Open(save);
  OpenFromHome();
  ASSERT_EQ(OfferNames(), (std::vector<std::string>{"Fridge", "Stove"}));
  Tap(Offer("Fridge")->Button());
  // Nothing is left to refill with, so the bar closes up to a single offer.
  EXPECT_EQ(OfferNames(), (std::vector<std::string>{"Stove"}));
}

// ---------------------------------------------------------------- pressing an offer

TEST_F(MansionScreenTest, BuyingWithCoinsPaysPlacesSavesAndRecordsTheUnlock) {
  Open(Player(3, "English", 750));
  OpenFromHome();
  h.Frames(40);
  Tap(Offer("Sofa")->Button());
  EXPECT_EQ(Gold(), 650);
  EXPECT_TRUE(DecorRow("1").IsDecorated());
  EXPECT_TRUE(SavedDecorated("1")) << "saved at the purchase";
  // The Sofa leaves the front, the others move up, and the next undecorated row, Painting, joins
  // at the end.
  EXPECT_EQ(OfferNames(), (std::vector<std::string>{"Lamp", "Rug", "Painting"})) << "refilled";
  const auto unlocks = h.analytics->EventsNamed("unlock_items");
  // Exactly one event: the purchase and the later placement must not both report the unlock.
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(Param(unlocks[0], "item_type"), "_decorations");
  EXPECT_EQ(Param(unlocks[0], "item_name"), "Sofa");
  EXPECT_EQ(Param(unlocks[0], "unlock_type"), "_normal");
  EXPECT_EQ(Param(unlocks[0], "from"), "mansion");

  EXPECT_EQ(Placed("Floor1/LivingRoom", "Sofa"), nullptr) << "placed once the camera point has arrived";
  // The row, the save and the bar changed with the press, but the item waits for the camera point,
  // which arrives within these 40 frames.
  h.Frames(40);
  EXPECT_NE(Placed("Floor1/LivingRoom", "Sofa"), nullptr);
  engine::Transform* point = View().FloorRoot()->Find("Floor1/LivingRoom/Points/Sofa");
  EXPECT_EQ(View().CameraCenter()->Position(), point->Position());
}

struct PriceCase {
  int coins;
  bool bought;
};
// Lets the test framework print the coins of a failing case in place of its raw bytes.
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.coins << " coins"; }

class MansionPriceTest : public MansionScreenTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(MansionPriceTest, ACoinPressAtOrBelowThePrice) {
  const PriceCase& c = GetParam();
  Open(Player(3, "English", c.coins));
  OpenFromHome();
  // Toasts may already have been shown while opening, so only the difference made by the press is
  // checked.
  const std::size_t toastsBefore = shownToasts.size();
  Tap(Offer("Sofa")->Button());
  h.Frames(2);
  EXPECT_EQ(DecorRow("1").IsDecorated(), c.bought);
  // The price is 100. With 100 coins the purchase goes through and leaves 0; with 99 it is refused
  // and all 99 stay.
  EXPECT_EQ(Gold(), c.bought ? 0 : c.coins);
  if (c.bought) {
    // Nothing left to pay the coin offers on the bar with: the way on is shown at once.
    EXPECT_TRUE(View().GetActiveNextLevelButton());
  } else {
    ASSERT_EQ(shownToasts.size(), toastsBefore + 1);
    EXPECT_EQ(LastToastText(), "Not enough coins!");
    EXPECT_FALSE(View().GetActiveNextLevelButton());
    EXPECT_EQ(View().OfferCount(), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Prices, MansionPriceTest, ::testing::Values(PriceCase{100, true}, PriceCase{99, false}));

TEST_F(MansionScreenTest, ALockedOfferShowsItsRoomAndTellsTheLevelWithoutCharging) {
  ordered_json save = Player(3, "English", 5000);
  // A finished living room moves the bar on to the kitchen, which is locked for a player at level
  // 3.
  save["DecorRooms"] = Decorated({"1", "2", "3", "4", "5"});
  Open(save);
  OpenFromHome();
  ASSERT_EQ(OfferNames(), (std::vector<std::string>{"Table", "Fridge", "Stove"}));
  mansion::DecorOfferView* table = Offer("Table");
  EXPECT_TRUE(table->LockGroup()->ActiveSelf());
  EXPECT_FALSE(table->ControlGroup()->ActiveSelf());
  Tap(table->Button());
  h.Frames(40);
  EXPECT_EQ(LastToastText(), "Unlocks at level 26");
  // 5000 coins would easily cover the Table's 200, so it is the lock and not the price that stops
  // the purchase.
  EXPECT_EQ(Gold(), 5000);
  EXPECT_FALSE(DecorRow("6").IsDecorated());
  engine::Transform* point = View().FloorRoot()->Find("Floor1/Kitchen/Points/Table");
  EXPECT_EQ(View().CameraCenter()->Position(), point->Position()) << "the camera point went to look";
}

TEST_F(MansionScreenTest, AVideoOfferPlacesItsDecorWhenTheVideoRewards) {
  ordered_json save = Player(3, "English", 0);
  // With Sofa, Lamp and Rug placed, the free decor is gone and Plant is offered as a real video
  // row.
  save["DecorRooms"] = Decorated({"1", "2", "3"});
  Open(save);
  OpenFromHome();
  h.Frames(30); // a video loads
  ASSERT_EQ(OfferNames(), (std::vector<std::string>{"Painting", "Plant", "Table"}));
  mansion::DecorOfferView* plant = Offer("Plant");
  EXPECT_TRUE(plant->AdsMark()->Owner()->ActiveSelf());
  EXPECT_EQ(plant->CoinText()->GetColor(), (engine::Color{0, 0, 0, 1})) << "a video offer is never red";
  Tap(plant->Button());
  EXPECT_FALSE(DecorRow("5").IsDecorated()) << "nothing before the reward";
  // Two seconds of frames let the video finish and pay, and then let the camera point arrive and
  // the item be placed.
  h.Frames(120);
  EXPECT_TRUE(DecorRow("5").IsDecorated());
  EXPECT_TRUE(SavedDecorated("5"));
  EXPECT_NE(Placed("Floor1/LivingRoom", "Plant"), nullptr);
  const auto unlocks = h.analytics->EventsNamed("unlock_items");
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(Param(unlocks[0], "unlock_type"), "_watch_ads");
}

TEST_F(MansionScreenTest, AVideoThatEndsWithoutARewardPaysNothing) {
  ordered_json save = Player(3, "English", 0);
  save["DecorRooms"] = Decorated({"1", "2", "3"});
  Open(save);
  OpenFromHome();
  h.Frames(30);
  // Scripted before the press, because the press is what starts the show that this outcome applies
  // to.
  h.ads->ScriptShow(engine::sdk::AdsSdkFormat::RewardedVideo, engine::sdk::AdsShowOutcome::Skip());
  Tap(Offer("Plant")->Button());
  h.Frames(120);
  EXPECT_FALSE(DecorRow("5").IsDecorated());
  EXPECT_NE(Offer("Plant"), nullptr) << "the offer stays";
}

TEST_F(MansionScreenTest, ARewardForAnotherScreenPlacesNothing) {
  // The last press was a locked offer's; then another screen's video pays out while the
  // mansion shows. Taking the last pressed decor would place it in a locked room.
  ordered_json save = Player(3, "English", 0);
  save["DecorRooms"] = Decorated({"1", "2", "3", "4", "5"});
  Open(save);
  OpenFromHome();
  h.Frames(30);
  Tap(Offer("Table")->Button());
  // Confirms that a pressed decor really is remembered; without one the test could not tell a
  // wrong placement from having nothing to place.
  ASSERT_NE(View().LastClickDecor(), nullptr);
  screens::RewardedGate other(Context().Ads(), h.dialogManager);
  bool paid = false;
  ASSERT_TRUE(other.RequestOnce(services::RewardData("other", services::AdPlacement("Elsewhere")),
                                [&paid](const services::RewardData&) { paid = true; }));
  h.Frames(120);
  // Without this check the expectations below would also hold if the other video had never paid.
  ASSERT_TRUE(paid);
  EXPECT_FALSE(DecorRow("6").IsDecorated());
  EXPECT_TRUE(h.analytics->EventsNamed("unlock_items").empty());
}

TEST_F(MansionScreenTest, TheFreeDecorIsClaimedPlacedAndTheCameraComesBack) {
  // No coins at all, so a claim that tried to charge for the decor would be refused.
  Open(Player(3, "English", 0));
  OpenFromHome();
  h.Frames(40);
  Tap(Offer("Rug")->Button());
  EXPECT_TRUE(DecorRow("3").IsDecorated());
  EXPECT_FALSE(SavedDecorated("3")) << "the claim is saved with the next hide";
  EXPECT_EQ(OfferNames(), (std::vector<std::string>{"Sofa", "Lamp", "Painting"}));
  for (mansion::DecorOfferView* offer : View().DecorOfferViews())
    EXPECT_TRUE(offer->Owner()->ActiveSelf());
  // The placement follows the half-second camera move: 30 frames, and two to spare.
  h.Frames(32);
  EXPECT_NE(Placed("Floor1/LivingRoom", "Rug"), nullptr);
  // A further 92 frames cover the stay at the decor and the move back, after which the point is at
  // the origin again.
  h.Frames(60 + 32);
  EXPECT_EQ(View().CameraCenter()->Position(), (engine::Vec3{0, 0, 0}));
  Tap(View().HomeButton());
  EXPECT_TRUE(SavedDecorated("3"));
}

TEST_F(MansionScreenTest, LeavingDuringAPlacementStillPlacesTheDecorAndBringsTheCameraHome) {
  Open(Player(3, "English", 750));
  OpenFromHome();
  Tap(Offer("Sofa")->Button());
  // No frame passes between the two presses, so the placement is still waiting when the hide comes
  // and the hide has to finish it.
  Tap(View().HomeButton());
  EXPECT_NE(Placed("Floor1/LivingRoom", "Sofa"), nullptr);
  h.Frames(2);
  EXPECT_EQ(engine::Camera::Main()->GetTransform()->Position(), (engine::Vec3{0, 0, -10}))
      << "the home screen is framed as before";
}

TEST_F(MansionScreenTest, PlacedDecorIsThereAgainAfterARestart) {
  ordered_json save = Player(3);
  // Sofa and Painting are saved, Lamp is not. The mansion is never opened by hand here: the menu's
  // own show at start puts the items back.
  save["DecorRooms"] = Decorated({"1", "4"});
  Open(save);
  EXPECT_NE(Placed("Floor1/LivingRoom", "Sofa"), nullptr);
  EXPECT_NE(Placed("Floor1/LivingRoom", "Painting"), nullptr);
  EXPECT_EQ(Placed("Floor1/LivingRoom", "Lamp"), nullptr);
}

// ---------------------------------------------------------------- the way on

TEST_F(MansionScreenTest, NextLevelSavesAndLoadsTheGameplayScene) {
  // Exactly the Sofa's price, so the purchase empties the purse and brings up the next-level
  // button at once.
  Open(Player(3, "English", 100));
  OpenFromHome();
  Tap(Offer("Sofa")->Button());
  ASSERT_TRUE(View().GetActiveNextLevelButton());
  Tap(View().NextLevelButton());
  // Loading takes several frames, so the test waits for the gameplay stub to count an entry.
  EXPECT_TRUE(FramesUntil([] { return screens::menutest::g_gameplayEntries == 1; }));
}

TEST_F(MansionScreenTest, NextLevelOnTheLastLevelShowsTheMenusOwnEndOfLevelsScreen) {
  // The menu registers an end-of-levels screen on the last levels; a second one would be
  // refused and show nothing.
  Open(Player(100, "English", 100));
  // Kept so that the end can compare pointers: the button must show this very screen and not build
  // another.
  auto endGame = Screen<screens::EndGamePresenter>();
  ASSERT_NE(endGame, nullptr) << "the menu built one";
  OpenFromHome();
  Tap(Offer("Sofa")->Button());
  Tap(View().NextLevelButton());
  h.Frames(5);
  EXPECT_TRUE(endGame->IsShowing());
  EXPECT_EQ(Screen<screens::EndGamePresenter>(), endGame);
  // On the last level there is nothing to play next, so the gameplay scene must not be entered.
  EXPECT_EQ(screens::menutest::g_gameplayEntries, 0);
}

} // namespace
} // namespace mansiontest
