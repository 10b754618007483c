// The rent collection over its shipped templates, hosted by the menu scene: the owner and
// a due renter in their room, one video per visit, the payment, the closing sequence, the
// decline button's late growth, and a visit with nobody to collect from.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MansionFixture.h"
#include "engine/render/Camera.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"
#include "game/config/SheetConfig.h"
#include "game/mansion/RenterManager.h"
#include "mansion/acceptance/AcceptNewRenterPresenter.h"
#include "mansion/rentdue/RenterCollectDuePresenter.h"
#include "mansion/renters/RenterScreenComponents.h"
#include "mansion/residents/ResidentComponents.h"
#include "mansion/residents/ResidentStates.h"
#include "screens/LevelCompleteFixture.h"
#include "screens/MenuFixture.h"
#include "screens/common/ResourcePresenter.h"
#include "screens/common/RewardedGate.h"
#include "screens/levelcomplete/MansionSceneMemory.h"

namespace mansiontest {
namespace {

using mansion::IdleState;
using mansion::PayRentDueState;
using mansion::RenterCollectDuePresenter;
using screens::resulttest::Param;

// Runs the rent collection from show to close, calling the presenter's handlers directly in place
// of button presses. Open houses the renters and creates the screen, and ShowDue starts a visit.
// Collecting asks for a video, its reward pays the rent and sets the renter paying, and about a
// second later the screen closes; the camera and then the two characters go back after that.
// Declining closes it without pay. Tests that collect must wait for a loaded video first. The
// scene test at the end checks how the collection hands over to the mansion screen.
class RentDueTest : public screens::menutest::MenuTest {
protected:
  void SetUp() override {
    MenuTest::SetUp();
    mansion::RegisterResidentComponents();
    mansion::RegisterRenterScreenComponents();
  }

  // The menu with every rent room open, and these renters in the first one.
  void Open(const std::vector<std::string>& housed) {
    OpenTheMenu(screens::menutest::Player(10));
    for (game::RentRoom& room : Context().RenterManager().Rooms())
      room.SetUnlocked(true);
    game::RentRoom& room = Context().RenterManager().Rooms().front();
    for (const std::string& id : housed)
      room.AddRenter(game::Renter(Context().RenterRepo().Get(id)));
    due = RenterCollectDuePresenter::Create(*Presenter(), Presenter()->GetTransform(), Context());
    Presenter()->AddViewPresenter(due);
  }
  void ShowDue() {
    due->Show();
    h.Frames(2);
  }
  int Coins() const { return Context().CurrencyRepo().GetCurrency(game::CurrencyType::Gold)->TotalAmount(); }
  // Read from the config, so the tests follow the sheet when the rent changes.
  int SheetRent() const { return Context().ConfigRepository().GetValue(game::ConfigKey::RenterDue)->Int(); }
  // The journal is shared and keeps counting, so tests take the number before an action and
  // compare the difference.
  std::size_t VideoShows() const {
    const auto names = engine::sdk::SdkJournal::Shared().Names("ads", engine::sdk::SdkJournal::Call);
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), "showRewardedVideo"));
  }
  void WaitForVideo() {
    ASSERT_TRUE(FramesUntil([this] { return Context().Ads().RewardVideo().IsReady(); }, 180));
  }
  // The added half rounds to the nearest frame. 0.9 seconds is 54 frames, and plain truncation
  // could lose one when the float product falls just short.
  void Seconds(float seconds) { h.Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  float DeclineScale() const { return due->View()->NoThanksButton()->GetTransform()->LocalScale().x; }

  std::shared_ptr<RenterCollectDuePresenter> due;
};

TEST_F(RentDueTest, TheOwnerAndTheDueRenterStandInTheRoomAndTheRenterIdlesUntilItPays) {
  Open({"3"});
  ShowDue();
  mansion::RenterCollectDueView* view = due->View();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->HomeRoot()->ActiveSelf()) << "the room shows with the screen";
  EXPECT_EQ(view->CoinText()->GetText(), std::to_string(SheetRent()));
  EXPECT_EQ(due->RewardCoin(), SheetRent());
  ASSERT_NE(due->Owner(), nullptr);
  EXPECT_EQ(due->Owner()->GetTransform()->Parent(), view->OwnerStand());
  EXPECT_TRUE(due->Owner()->IsCurrentState<IdleState>());
  ASSERT_NE(due->Renter(), nullptr);
  EXPECT_EQ(due->Renter()->Id(), "3");
  EXPECT_EQ(due->Renter()->GetTransform()->Parent(), view->RenterStand());
  // An idle of 99999 seconds outlasts any visit, so the renter moves on only when the payment
  // changes its state.
  EXPECT_EQ(due->Renter()->GetComponent<IdleState>()->MinDuration(), 99999.0f);
  EXPECT_TRUE(view->ClaimButton()->Owner()->ActiveSelf());
  // The camera is over the room, away from the mansion.
  const engine::Vec3 room = view->Room()->Position();
  EXPECT_EQ(engine::Camera::Main()->GetTransform()->Position().x, room.x);
  EXPECT_EQ(view->CameraCenter()->Position(),
            engine::Vec3(room.x, room.y, mansion::RenterCollectDueView::kCameraDepth));

  Seconds(60);
  EXPECT_TRUE(due->Renter()->IsCurrentState<IdleState>()) << "a minute later it still waits";
}

TEST_F(RentDueTest, OneVideoPaysTheSheetRentOnceThenTheScreenClosesAndTheCharactersGoBack) {
  Open({"3"});
  WaitForVideo();
  ShowDue();
  const std::size_t showsBefore = VideoShows();
  due->CollectHandler();
  due->CollectHandler(); // a second press of the same visit
  EXPECT_EQ(VideoShows(), showsBefore + 1);
  EXPECT_FALSE(due->View()->ClaimButton()->Owner()->ActiveSelf()) << "only the decline is left";
  // The reward arrives some frames after the request, so the test waits for the coins. The player
  // starts with none, so any amount is the payment.
  ASSERT_TRUE(FramesUntil([this] { return Coins() > 0; }, 180));
  EXPECT_EQ(Coins(), SheetRent());
  const auto logged = h.analytics->EventsNamed("coin_source");
  ASSERT_EQ(logged.size(), 1u);
  // The balance after the payment equals the amount paid because the purse was empty.
  EXPECT_EQ(Param(logged[0], "current"), std::to_string(SheetRent()));
  EXPECT_EQ(Param(logged[0], "amount"), std::to_string(SheetRent()));
  EXPECT_EQ(Param(logged[0], "trigger"), "_renter_due");
  h.Frames(1);
  EXPECT_TRUE(due->Renter()->IsCurrentState<PayRentDueState>()) << "it pays";

  // Taken while the characters still stand here, since the presenter returns null for both once
  // they have gone. The references can be tested even after the objects are destroyed.
  engine::Ref<engine::GameObject> owner(due->Owner()->Owner());
  engine::Ref<engine::GameObject> renter(due->Renter()->Owner());

  Seconds(0.9f);
  EXPECT_TRUE(due->IsShowing());
  EXPECT_TRUE(due->Renter()->IsCurrentState<PayRentDueState>()) << "it goes on paying";
  // 0.9 and 0.2 seconds bracket the one-second delay: still open before it, closed after it.
  Seconds(0.2f);
  EXPECT_FALSE(due->IsShowing()) << "closed a second after the payment";
  EXPECT_NE(engine::Camera::Main()->GetTransform()->Position().x, 0.0f);
  Seconds(0.5f);
  EXPECT_EQ(engine::Camera::Main()->GetTransform()->Position().x, 0.0f) << "the camera back over the mansion";
  // The steps come apart in time: the camera is back by 1.6 seconds, the characters are still
  // there, and by 2.1 they are gone.
  EXPECT_NE(due->Renter(), nullptr);
  Seconds(0.5f);
  EXPECT_EQ(due->Owner(), nullptr);
  EXPECT_EQ(due->Renter(), nullptr);
  h.Frames(1);
  for (const auto& gone : {owner, renter})
    EXPECT_TRUE(!gone || !gone->ActiveSelf()) << "back to the pool";
  EXPECT_EQ(Coins(), SheetRent());
}

TEST_F(RentDueTest, TheDeclineGrowsInThreeSecondsIntoEveryVisitAndPaysNothing) {
  Open({"3"});
  // The second round shows that the button starts from zero again and does not keep the size it
  // reached on the first visit.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    ShowDue();
    EXPECT_EQ(DeclineScale(), 0.0f);
    // Nothing at 2.8 seconds and full size at 3.6, so the growth starts late and is over quickly.
    Seconds(2.8f);
    EXPECT_EQ(DeclineScale(), 0.0f);
    Seconds(0.8f);
    EXPECT_EQ(DeclineScale(), 1.0f);
    due->DeclineHandler();
    // Long enough for the close after one second and for the characters' return about a second
    // later, so the next visit starts clean.
    Seconds(2.2f);
    EXPECT_FALSE(due->IsShowing());
    EXPECT_EQ(DeclineScale(), 0.0f) << "hidden away with the screen";
  }
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(h.analytics->EventsNamed("coin_source").empty());
}

TEST_F(RentDueTest, WithNobodyToCollectFromOnlyTheDeclineIsOffered) {
  Open({});
  // A video is ready, so the unchanged show count below cannot be put down to a missing one.
  WaitForVideo();
  ShowDue();
  EXPECT_EQ(due->Renter(), nullptr);
  EXPECT_NE(due->Owner(), nullptr);
  EXPECT_FALSE(due->View()->ClaimButton()->Owner()->ActiveSelf());
  const std::size_t showsBefore = VideoShows();
  // The claim button is hidden, but the handler is called all the same: it must refuse by itself
  // when there is no renter.
  due->CollectHandler();
  EXPECT_EQ(VideoShows(), showsBefore);
  due->DeclineHandler();
  Seconds(2.2f);
  EXPECT_FALSE(due->IsShowing());
  EXPECT_EQ(due->Owner(), nullptr);
}

TEST_F(RentDueTest, AnotherScreensVideoPaysNoRent) {
  Open({"3"});
  WaitForVideo();
  ShowDue();
  screens::RewardedGate other(Context().Ads(), nullptr);
  other.Listen([](const services::RewardData&) {});
  // Both gates use the same ads service, so this reward passes by while the rent screen shows. The
  // request has to start, or the checks below would prove nothing.
  ASSERT_TRUE(other.Request("claim", "Renter"));
  Seconds(2);
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(due->IsShowing());
  EXPECT_TRUE(due->Renter()->IsCurrentState<IdleState>());
  other.StopListening();
}

// On rent day the mansion scene opens on the rent room; the mansion screen, shown and hidden
// once while the scene was built, follows the collection.
class RentDueSceneTest : public MansionTest {};

TEST_F(RentDueSceneTest, TheSceneOpensOnTheRentRoomAndTheMansionFollowsWithItsNextLevelButton) {
  nlohmann::ordered_json player = screens::menutest::Player(10);
  // Renter 3 in the unlocked room 2 gives both screens someone: the mansion a resident, the
  // collection a due renter.
  player["RentRooms"] = nlohmann::ordered_json::array({{{"Id", "2"}, {"Unlock", true}, {"Renters", {{{"Id", "3"}}}}}});
  OpenTheMansionScene(
      player, [](framework::ShortTermMemory& memory) { memory.Remember(std::make_shared<screens::OpenRenterDue>()); });
  auto due = SceneScreen<RenterCollectDuePresenter>();
  auto mansion = SceneScreen<mansion::MansionPresenter>();
  ASSERT_NE(due, nullptr);
  ASSERT_NE(mansion, nullptr);
  EXPECT_TRUE(due->IsShowing());
  EXPECT_FALSE(mansion->IsShowing());
  EXPECT_FALSE(mansion->View()->Renters().empty()) << "the mansion was shown once: its residents exist";
  EXPECT_EQ(SceneScreen<mansion::AcceptNewRenterPresenter>(), nullptr);
  ASSERT_NE(due->Renter(), nullptr);
  EXPECT_EQ(due->Renter()->Id(), "3");
  auto* counter = SceneScreen<screens::ResourcePresenter>().get();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(due->View()->CoinFlight()->Target(), counter->GetCoinGameObject()) << "the coins fly to the counter";
  const engine::Vec3 room = due->View()->Room()->Position();
  EXPECT_EQ(engine::Camera::Main()->GetTransform()->Position().x, room.x);

  due->DeclineHandler();
  // 66 frames, just past the second that the screen takes to close; the mansion must be showing by
  // then.
  h.Frames(static_cast<int>(1.1 * 60));
  EXPECT_FALSE(due->IsShowing());
  ASSERT_TRUE(mansion->IsShowing());
  // The mansion scene has no menu under it, so the only way on is the next level.
  EXPECT_FALSE(mansion->View()->HomeButton()->Owner()->ActiveSelf());
  EXPECT_TRUE(mansion->View()->GetActiveNextLevelButton());
  // The camera returns after the close, so it gets another second before its position is checked.
  h.Frames(60);
  EXPECT_EQ(mansion->View()->CameraCenter()->Position().x, 0.0f) << "the camera back over the mansion";
  EXPECT_EQ(engine::Camera::Main()->GetTransform()->Position().x, 0.0f);
}

} // namespace
} // namespace mansiontest
