// The renter offer in the menu scene over its shipped templates: the draw of the two
// renters and their prices, the claim by coins and by video, and the presses and rewards
// that must not claim a second time.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/mansion/RenterManager.h"
#include "mansion/renters/RenterPresenter.h"
#include "mansion/renters/RenterScreenComponents.h"
#include "mansion/scene/MansionComponents.h"
#include "screens/LevelCompleteFixture.h"
#include "screens/MenuFixture.h"
#include "screens/common/RewardedGate.h"
#include "screens/home/HomePresenter.h"
#include "screens/home/MenuMansionScreens.h"
#include "screens/levelcomplete/LevelCompletePresenter.h"

namespace mansiontest {
namespace {

using mansion::RenterOffer;
using mansion::RenterOptionView;
using mansion::RenterPresenter;

using screens::resulttest::Param;

// Drives the renter offer by taps and frames in the menu scene and checks what reaches the rooms,
// the gold balance, the analytics log and the video service. Tests open the menu before they show
// the offer, then read the drawn offers, where index 0 is the video offer and index 1 the coin
// offer. House fills rooms directly, without the screen, and hiding and showing the offer again
// makes a new draw. A video press takes effect when its reward arrives, so tests that need one
// wait for a ready video first and run frames afterwards.
class RenterOfferTest : public screens::menutest::MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    mansion::RegisterRenterScreenComponents();
  }
  void TearDown() override {
    // These three are static and would outlive the fixture, so routes or a random script set by
    // one test would otherwise reach the next.
    screens::MenuMansionScreens::Clear();
    screens::LevelCompletePresenter::SetMansionScene(std::nullopt);
    engine::Random::ClearScript();
    MenuTest::TearDown();
  }

  // The menu at a stage past every room's unlock, with `coins` of gold, every rent room
  // unlocked and empty.
  void Open(int coins = 0) {
    OpenTheMenu(screens::menutest::Player(10, "English", coins));
    for (game::RentRoom& room : Renters().Rooms())
      room.SetUnlocked(true);
    // A failed ASSERT in a helper returns from the helper, not from the test, so the test body
    // still runs on after it.
    ASSERT_GE(Context().RenterRepo().Count(), 8) << "enough renters for every tier below";
  }
  // Reuses the offer when the menu already built one, as it does with the mansion routes
  // installed, and otherwise adds one to the home presenter. Without the first check, repeated
  // calls would stack up several offers.
  std::shared_ptr<RenterPresenter> Offer() {
    if (auto shown = Screen<RenterPresenter>()) return shown;
    auto made = RenterPresenter::Create(*Presenter(), Presenter()->GetTransform(), Context());
    Presenter()->AddViewPresenter(made);
    return made;
  }
  void ShowOffer() {
    Offer()->Show();
    h.Frames(2); // the layout of the options
  }
  game::RenterManager& Renters() const { return Context().RenterManager(); }
  int Coins() const { return Context().CurrencyRepo().GetCurrency(game::CurrencyType::Gold)->TotalAmount(); }
  std::vector<std::string> RowIds() const {
    std::vector<std::string> ids;
    for (const auto& row : Context().RenterRepo().Renters())
      ids.push_back(row->Id());
    return ids;
  }
  // Houses the renters of these sheet rows in `roomId`, whatever its capacity.
  void House(const std::string& roomId, const std::vector<std::string>& ids) {
    game::RentRoom* room = Renters().GetRoom(roomId);
    // Guards the dereference below; a wrong room id fails here by name.
    ASSERT_NE(room, nullptr) << roomId;
    for (const std::string& id : ids)
      room->AddRenter(game::Renter(Context().RenterRepo().Get(id)));
  }
  const game::RentRoom& FirstRoom() const { return Renters().Rooms().front(); }
  const game::RentRoom& LastRoom() const { return Renters().Rooms().back(); }
  // Being const, this picks the const Offer(), which creates nothing, so the offer must exist
  // before the call. The pointers belong to the view, and a later showing may hand out the same
  // objects again.
  std::vector<RenterOptionView*> Options() const {
    std::vector<RenterOptionView*> options;
    for (const auto& option : Offer()->View()->OfferViews())
      options.push_back(option.Get());
    return options;
  }
  std::shared_ptr<RenterPresenter> Offer() const { return Screen<RenterPresenter>(); }
  // Counts over locked rooms too, so a claim that lands in the wrong room still shows up in the
  // total.
  int HousedCount() const {
    int housed = 0;
    for (const game::RentRoom& room : Renters().Rooms())
      housed += room.RenterCount();
    return housed;
  }
  void WaitForVideo() {
    // Gives up after 180 frames, so a video that does not load fails the test instead of hanging
    // it.
    ASSERT_TRUE(FramesUntil([this] { return Context().Ads().RewardVideo().IsReady(); }, 180));
  }
};

TEST_F(RenterOfferTest, TheCoinOfferRisesEveryThreeRentersHousedAndTheVideoOfferStaysAt400) {
  Open();
  const std::vector<std::string> ids = RowIds();
  // The coin price is 100 plus 50 for each full three housed: 2 housed give 100, 3 and 5 give 150,
  // 6 give 200.
  struct Case {
    int housed;
    int coin;
  };
  // Housed one after another, the last ones in a locked room: every renter counts.
  const std::vector<Case> cases = {{0, 100}, {1, 100}, {2, 100}, {3, 150}, {5, 150}, {6, 200}};
  game::RentRoom& locked = Renters().Rooms().back();
  int housed = 0;
  for (const Case& c : cases) {
    // The counter carries over between cases, so each case adds just the difference: going from 3
    // to 5 houses ids[3] and ids[4].
    while (housed < c.housed) {
      // The first three go to the first room and the rest to the last one, which is locked by
      // then.
      House(housed < 3 ? FirstRoom().Id() : locked.Id(), {ids[static_cast<std::size_t>(housed)]});
      ++housed;
    }
    locked.SetUnlocked(false);
    ASSERT_TRUE(Renters().HasAvailableRoom());
    for (int seed = 1; seed <= 5; ++seed) {
      // Mixes seed and case so that the draws differ between cases yet repeat on each run: seed 1
      // with 3 housed gives 7922.
      engine::Random::InitState(static_cast<std::uint32_t>(seed * 7919 + c.housed));
      ShowOffer();
      const std::vector<RenterOffer>& offers = Offer()->Offers();
      ASSERT_EQ(offers.size(), 2u) << c.housed << " housed";
      EXPECT_TRUE(offers[0].IsAds);
      EXPECT_EQ(offers[0].Coin, 400);
      EXPECT_FALSE(offers[1].IsAds);
      EXPECT_EQ(offers[1].Coin, c.coin) << c.housed << " housed";
      EXPECT_NE(offers[0].Id, offers[1].Id);
      for (const RenterOffer& offer : offers)
        EXPECT_FALSE(Renters().IsHoused(offer.Id)) << offer.Id << " lives here already";
      // Closes the screen so that the next seed gets a fresh showing, and with it a fresh draw.
      Offer()->Hide();
    }
  }
}

TEST_F(RenterOfferTest, TheHomeScreensRenterButtonOpensTheOfferOverHomeWhichComesBackAfterADecline) {
  // Must come before Open, because the offer is built together with the menu and the check below
  // expects it to be there already.
  mansion::InstallMansionRoutes();
  Open();
  auto home = Screen<screens::HomePresenter>();
  ASSERT_NE(Screen<RenterPresenter>(), nullptr) << "the menu builds the offer";
  Tap(home->View()->RenterButton());
  ASSERT_TRUE(Offer()->IsShowing());
  EXPECT_TRUE(home->IsShowing()) << "over the home screen";
  Tap(Offer()->View()->NoThanksButton());
  EXPECT_FALSE(Offer()->IsShowing());
  EXPECT_TRUE(home->IsShowing());
  EXPECT_EQ(screens::menutest::g_gameplayEntries, 0) << "in the menu a decline only closes";
}

TEST_F(RenterOfferTest, OptionsShowTheirRenterAlternateSidesAndKeepTheDeclineLast) {
  Open(70);
  ShowOffer();
  auto view = Offer()->View();
  EXPECT_EQ(view->CurrentCoinText()->GetText(), "70");
  EXPECT_TRUE(view->RenterPanel()->ActiveSelf());
  EXPECT_FALSE(view->RenterFullPanel()->ActiveSelf());
  const std::vector<RenterOptionView*> options = Options();
  ASSERT_EQ(options.size(), 2u);
  const auto& offers = Offer()->Offers();
  for (std::size_t i = 0; i < options.size(); ++i) {
    RenterOptionView* option = options[i];
    const auto row = Context().RenterRepo().Get(offers[i].Id);
    EXPECT_EQ(option->NameShort()->GetText(), row->Name());
    EXPECT_FALSE(option->Talk()->GetText().empty());
    // A missing translation would show the raw dialog id, which is not empty and would pass the
    // check above.
    EXPECT_NE(option->Talk()->GetText(), row->DialogId()) << "the talk is localized";
    EXPECT_NE(option->Avatar()->GetSprite(), nullptr) << "portrait " << row->ResourcePath();
    EXPECT_EQ(option->Coin()->GetText(), std::to_string(offers[i].Coin));
    EXPECT_EQ(option->VideoMark()->Enabled(), offers[i].IsAds);
    auto* face = option->Claim()->Owner()->GetComponent<engine::ui::Image>();
    EXPECT_EQ(face->GetColor(), offers[i].IsAds ? RenterOptionView::kVideoColor : RenterOptionView::kCoinColor);
    auto* claim = option->Claim()->Owner()->GetComponent<engine::ui::RectTransform>();
    // One number serves as anchor and pivot: 0 pins the claim button to the left edge for the
    // first option, 1 to the right edge for the second.
    const float side = i == 0 ? 0.0f : 1.0f;
    EXPECT_EQ(claim->AnchorMin(), engine::Vec2(side, 0));
    EXPECT_EQ(claim->Pivot().x, side);
    EXPECT_EQ(option->NameShort()->Alignment(),
              i == 0 ? engine::ui::TextAlignment::LowerLeft : engine::ui::TextAlignment::LowerRight);
    EXPECT_EQ(option->CoinFlight()->Target(), view->CoinIcon());
  }
  engine::Transform* root = view->OptionsRoot();
  // Two options and the decline make three children, so the decline must sit at index 2.
  ASSERT_EQ(root->ChildCount(), 3u);
  EXPECT_EQ(root->GetChild(2)->Owner(), view->NoThanksButton()->Owner()) << "the decline comes after the options";
}

TEST_F(RenterOfferTest, FewerThanTwoFreeRentersGiveFewerOffersAndNoneGivesTheFullPanel) {
  Open();
  std::vector<std::string> ids = RowIds();
  const std::string lastFree = ids.back();
  ids.pop_back();
  // Everyone but one, all in a locked room: the unlocked rooms still have space.
  House(LastRoom().Id(), ids);
  // Locked only after housing, and the other rooms stay empty, so the shortage below comes from
  // the renters and not from the space.
  Renters().Rooms().back().SetUnlocked(false);
  ShowOffer();
  ASSERT_EQ(Offer()->Offers().size(), 1u);
  EXPECT_EQ(Offer()->Offers()[0].Id, lastFree);
  // A single offer takes the first place, which is the video one, so no coin offer remains.
  EXPECT_TRUE(Offer()->Offers()[0].IsAds);
  EXPECT_EQ(Options().size(), 1u);
  Offer()->Hide();

  // Now nobody is free although unlocked rooms have space; the full panel must appear for this
  // reason as well.
  House(LastRoom().Id(), {lastFree});
  ShowOffer();
  EXPECT_TRUE(Offer()->Offers().empty());
  EXPECT_TRUE(Options().empty());
  EXPECT_FALSE(Offer()->View()->RenterPanel()->ActiveSelf());
  EXPECT_TRUE(Offer()->View()->RenterFullPanel()->ActiveSelf());
  Tap(Offer()->View()->NoThanksFullButton());
  EXPECT_FALSE(Offer()->IsShowing()) << "the full panel's decline closes the screen";
}

TEST_F(RenterOfferTest, ARenterHousedInALockedRoomIsNeverOfferedAgain) {
  Open();
  const std::string housed = RowIds().front();
  House(LastRoom().Id(), {housed});
  Renters().Rooms().back().SetUnlocked(false);
  // Shows why the draw cannot rely on this question: it answers no for a renter in a locked room,
  // where IsHoused answers yes.
  EXPECT_FALSE(Renters().HasAlreadyRented(housed)) << "the run's own question does not see it";
  std::set<std::string> offered;
  // Forty showings of two offers give 80 picks; with eight renters, the seven free ones must each
  // turn up at least once. Fixed seeds keep the result the same on each run.
  for (int seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(static_cast<std::uint32_t>(seed));
    ShowOffer();
    for (const RenterOffer& offer : Offer()->Offers())
      offered.insert(offer.Id);
    Offer()->Hide();
  }
  EXPECT_FALSE(offered.contains(housed));
  EXPECT_EQ(offered.size(), RowIds().size() - 1) << "every other renter comes up";
}

TEST_F(RenterOfferTest, ACoinClaimHousesPaysAndLogsOnceHoweverOftenThePlayerPresses) {
  Open(30);
  // Shown before: the options of this showing are the same objects, back from the pool.
  ShowOffer();
  const std::vector<RenterOptionView*> first = Options();
  Offer()->Hide();
  ShowOffer();
  const std::vector<RenterOptionView*> second = Options();
  // Compared as sets, because the pool may return the options in another order.
  EXPECT_EQ(std::set<RenterOptionView*>(second.begin(), second.end()),
            std::set<RenterOptionView*>(first.begin(), first.end()))
      << "recycled";
  RenterOptionView* coinOption = Options().at(1);
  RenterOptionView* videoOption = Options().at(0);
  // Copied before the tap, so the expected values below do not depend on what the claim does to
  // the option.
  const RenterOffer offer = *coinOption->Data();
  Tap(coinOption->Claim());
  EXPECT_TRUE(Offer()->Claiming());
  EXPECT_EQ(Offer()->RentRoomId(), FirstRoom().Id()) << "the first unlocked room with space";
  ASSERT_EQ(FirstRoom().RenterCount(), 1);
  EXPECT_EQ(FirstRoom().Renters()[0].Id(), offer.Id);
  EXPECT_EQ(Coins(), 30 + offer.Coin);
  const auto logged = h.analytics->EventsNamed("coin_source");
  // Must stop the test on a wrong count, as the lines below index the first event.
  ASSERT_EQ(logged.size(), 1u);
  // The event carries the balance after the payment: with nobody housed the offer is 100, so
  // current is 130 and amount is 100.
  EXPECT_EQ(Param(logged[0], "current"), std::to_string(30 + offer.Coin));
  EXPECT_EQ(Param(logged[0], "amount"), std::to_string(offer.Coin));
  EXPECT_EQ(Param(logged[0], "trigger"), "_new_renter");

  // During the pause before the hand-over: another press of either option does nothing.
  Tap(coinOption->Claim());
  // The video option is pressed as well, since a guard on the pressed option alone would let this
  // one through.
  Tap(videoOption->Claim());
  h.Frames(10);
  EXPECT_EQ(HousedCount(), 1);
  EXPECT_EQ(Coins(), 30 + offer.Coin);
  EXPECT_EQ(h.analytics->EventsNamed("coin_source").size(), 1u);
  EXPECT_FALSE(h.ads->Showing().has_value()) << "no video for a press during the claim";
}

TEST_F(RenterOfferTest, AVideoClaimPaysFourHundredOnlyOnceTheVideoRewards) {
  Open();
  WaitForVideo();
  ShowOffer();
  RenterOptionView* videoOption = Options().at(0);
  const std::string id = videoOption->Data()->Id;
  Tap(videoOption->Claim());
  // The tap alone must neither house nor pay; both wait for the reward, which the frames below
  // bring.
  EXPECT_EQ(HousedCount(), 0) << "nothing before the reward";
  ASSERT_TRUE(FramesUntil([this] { return HousedCount() == 1; }, 180));
  EXPECT_TRUE(Renters().IsHoused(id));
  EXPECT_EQ(Coins(), 400);
  EXPECT_EQ(h.analytics->EventsNamed("coin_source").size(), 1u);
}

TEST_F(RenterOfferTest, RewardsOfOtherScreensAndLatePressesAfterAClaimPayNothing) {
  Open();
  WaitForVideo();
  ShowOffer();
  // Another screen's video while the offer shows: not this screen's claim.
  screens::RewardedGate other(Context().Ads(), nullptr);
  other.Listen([](const services::RewardData&) {});
  ASSERT_TRUE(other.Request("decor", "MansionDecor"));
  // Runs long enough for the reward to arrive while the offer is still listening.
  h.Frames(120);
  EXPECT_EQ(HousedCount(), 0);
  EXPECT_EQ(Coins(), 0);
  other.StopListening();

  // A video asked for, then the coin offer taken before the video ends: one claim only.
  WaitForVideo();
  Tap(Options().at(0)->Claim());
  // The video press has not started a claim yet, so the coin press is still accepted and wins.
  Tap(Options().at(1)->Claim());
  ASSERT_EQ(HousedCount(), 1);
  // Taken after the coin claim, so it holds the coin price of 100; a late reward that still paid
  // would make it 500.
  const int paid = Coins();
  h.Frames(120);
  EXPECT_EQ(HousedCount(), 1) << "the late reward houses nobody";
  EXPECT_EQ(Coins(), paid);
}

TEST_F(RenterOfferTest, WithoutAVideoTheVideoOfferOnlyToasts) {
  // Set before the menu opens, so that no video gets loaded in the meantime.
  h.ads->SetMode(engine::sdk::AdsSdkMode::Offline);
  Open();
  ShowOffer();
  Tap(Options().at(0)->Claim());
  h.Frames(5);
  EXPECT_EQ(toasts, 1);
  EXPECT_EQ(HousedCount(), 0);
  // A refused video must not leave the screen in its claiming state, which would block the coin
  // option too.
  EXPECT_FALSE(Offer()->Claiming());
}

} // namespace
} // namespace mansiontest
