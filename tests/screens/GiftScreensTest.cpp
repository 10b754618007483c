// The daily rewards and the lucky gift, shown in the menu scene through their shipped
// templates (no flow of the game opens them).
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelCompleteFixture.h"
#include "MenuFixture.h"
#include "engine/core/Random.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/storage/SaveFiles.h"
#include "game/save/GameSaveVer0.h"
#include "screens/dailyrewards/DailyRewardsPresenter.h"
#include "screens/dailyrewards/GiftView.h"
#include "screens/home/HomePresenter.h"
#include "screens/luckygift/LuckyGiftPresenter.h"
#include "support/SourceFile.h"

namespace screens {
namespace {

using namespace menutest;
using engine::sdk::AdsSdkFormat;
using engine::sdk::AdsShowOutcome;
using resulttest::Param;

// Common ground of the daily rewards and lucky gift fixtures. The balance is read live from the
// currency repository and the save is read back from storage, so a test can check both sides of a
// change.
class GiftScreensTest : public MenuTest {
protected:
  // The random script is static and outlives the fixture. A test may script more draws than it
  // uses, and the leftovers would decide draws in the next test.
  void TearDown() override {
    engine::Random::ClearScript();
    MenuTest::TearDown();
  }
  int Coins() const { return Context().CurrencyRepo().GetCurrency(game::CurrencyType::Gold)->TotalAmount(); }
  // Loads Save0 from storage instead of asking the live player data, so a match proves that the
  // change was written. If loading fails, the expectation is recorded and a null value comes back,
  // which then fails the caller's comparison.
  nlohmann::ordered_json SavedPlayer() const {
    nlohmann::ordered_json root;
    EXPECT_TRUE(engine::SaveFiles::Load("Save0", root, game::SaveSettingsVer0::SaveGameSettings()).Ok());
    return root["PlayerSave"];
  }
  // Allows 180 frames for a rewarded video to become ready. The assertion leaves only this helper,
  // so after a failure the calling test still runs on.
  void WaitForVideo() {
    ASSERT_TRUE(FramesUntil([this] { return Context().Ads().RewardVideo().IsReady(); }, 180));
  }
};

// ---------------------------------------------------------------- daily rewards

class DailyRewardsTest : public GiftScreensTest {
protected:
  // Shows the screen directly on its presenter and returns once all boxes can be claimed. The
  // rewards are drawn in here, so a random script or an ads mode has to be set before the call.
  void ShowDaily(const nlohmann::ordered_json& save) {
    OpenTheMenu(save);
    daily = Screen<DailyRewardsPresenter>();
    ASSERT_NE(daily, nullptr);
    daily->Show();
    // The draw, the boxes' appearance, the mix and every claim button.
    ASSERT_TRUE(FramesUntil(
        [this] {
          const auto& items = View()->Items();
          // Without the size check an empty list would pass the loop below and end the wait before
          // any box exists.
          if (items.size() != 4) return false;
          for (const auto& box : items) {
            if (!box->SelectedButton() || !box->SelectedButton()->Owner()->ActiveInHierarchy()) return false;
          }
          return true;
        },
        1200))
        << "the four boxes offer their claim";
  }
  DailyRewardsView* View() const { return daily->View(); }
  // The order here is that of the view's item list. Use BoxesInPlace when the position on screen
  // matters.
  std::vector<DailyRewardsItemView*> Boxes() const {
    std::vector<DailyRewardsItemView*> boxes;
    for (const auto& box : View()->Items())
      boxes.push_back(box.Get());
    return boxes;
  }
  // The boxes in their places on screen (their order under the container).
  std::vector<DailyRewardsItemView*> BoxesInPlace() const {
    std::vector<DailyRewardsItemView*> boxes;
    engine::Transform* container = View()->Container()->GetTransform();
    for (std::size_t i = 0; i < container->ChildCount(); ++i) {
      // Children without an item view are skipped, so an index into the result counts boxes, not
      // children.
      if (auto* box = container->GetChild(i)->Owner()->GetComponent<DailyRewardsItemView>()) boxes.push_back(box);
    }
    return boxes;
  }
  // The flag makes this a later visit. It is the same one that opening a box on the first visit
  // must write to the save.
  static nlohmann::ordered_json Returning() {
    auto save = Player(3);
    save["IsShowDailyRewardsSecondTime"] = true;
    return save;
  }

  // Filled by ShowDaily. View, Boxes and BoxesInPlace dereference it, so they may be called only
  // afterwards.
  std::shared_ptr<DailyRewardsPresenter> daily;
};

TEST_F(DailyRewardsTest, OnTheFirstVisitEveryBoxGivesTheSameSkinForFree) {
  ShowDaily(Player(3));
  std::set<std::string> ids;
  for (DailyRewardsItemView* box : Boxes()) {
    auto* skinBox = dynamic_cast<DailyRewardsSkinView*>(box);
    ASSERT_NE(skinBox, nullptr);
    EXPECT_FALSE(box->Ads());
    EXPECT_EQ(box->SelectedButton(), box->ButtonClaimNotAds());
    EXPECT_NE(skinBox->SkinImage()->GetSprite(), nullptr);
    ids.insert(box->Id());
  }
  // The set drops duplicates, so one remaining id means that the four boxes carry the same skin.
  EXPECT_EQ(ids.size(), 1u);
  ASSERT_EQ(daily->DataFirstClaim().size(), 3u) << "the three coin draws are kept for later";
  for (const auto& reward : daily->DataFirstClaim())
    EXPECT_EQ(reward.Type, game::DailyRewardsDataType::COIN);
}

TEST_F(DailyRewardsTest, OpeningAFirstVisitBoxDressesThePlayerAndTurnsTheOthersIntoVideoCoinBoxesInPlace) {
  ShowDaily(Player(3));
  // Of these pointers only before[1] is used after the tap, because the boxes in the other places
  // are expected to be replaced by coin boxes.
  const std::vector<DailyRewardsItemView*> before = BoxesInPlace();
  ASSERT_EQ(before.size(), 4u);
  // A skin box's id is its skin's.
  const std::string skinId = before[1]->Id();
  // Copied before the tap, so the expected figures do not depend on what the presenter does with
  // its list while filling the boxes.
  const std::vector<game::DailyRewardsRuntime> coins = daily->DataFirstClaim();

  Tap(before[1]->SelectedButton());
  h.Frames(2);
  EXPECT_TRUE(before[1]->IsClaim());
  EXPECT_TRUE(Context().SkinRepository().GetSkinRuntime(skinId)->IsUnlocked());
  EXPECT_EQ(Context().PlayerData().SelectedSkinId, skinId);
  // The skeleton knows its skins by name while the save and the repository use ids, so the id is
  // translated first.
  const std::string skinName = Context().SkinRepository().GetSkinRuntime(skinId)->SkinName();
  EXPECT_EQ(Screen<HomePresenter>()->View()->PlayerSkeleton()->GetSkeleton()->GetSkin()->Name(), skinName);
  EXPECT_EQ(SavedPlayer()["SelectedSkinId"], skinId);
  EXPECT_EQ(SavedPlayer()["IsShowDailyRewardsSecondTime"], true);

  const std::vector<DailyRewardsItemView*> after = BoxesInPlace();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[1], before[1]) << "the opened box keeps its place";
  std::vector<std::string> figures, expected;
  // Place 1 holds the opened skin box; these are the remaining places from first to last.
  for (int place : {0, 2, 3}) {
    auto* coinBox = dynamic_cast<DailyRewardsCoinView*>(after[place]);
    ASSERT_NE(coinBox, nullptr) << place;
    EXPECT_TRUE(coinBox->Ads());
    figures.push_back(coinBox->CoinText()->GetText());
  }
  // Filled from the last place to the first with the coin draws in their order.
  for (auto it = coins.begin(); it != coins.end(); ++it)
    expected.insert(expected.begin(), "x" + it->Data);
  // With draws of 10, 20 and 30, inserting at the front gives x30, x20, x10: the first draw
  // belongs in place 3, the second in place 2 and the third in place 0.
  EXPECT_EQ(figures, expected);
}

TEST_F(DailyRewardsTest, OnALaterVisitOnlyTheFirstBoxIsFreeAndAtMostOneGivesASkin) {
  ShowDaily(Returning());
  const auto boxes = Boxes();
  EXPECT_FALSE(boxes[0]->Ads());
  int skins = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (i > 0) {
      EXPECT_TRUE(boxes[i]->Ads()) << i;
      EXPECT_EQ(boxes[i]->SelectedButton(), boxes[i]->ButtonClaimAds()) << i;
    }
    // The comparison adds 1 for a skin box and 0 for another kind. The draw is not scripted here,
    // so both no skin and one skin are valid results.
    skins += dynamic_cast<DailyRewardsSkinView*>(boxes[i]) != nullptr;
  }
  EXPECT_LE(skins, 1);
}

TEST_F(DailyRewardsTest, EveryBoxPaysAndTheScreenHidesFourSecondsAfterTheLast) {
  // Coin draws only: a coin weight alone.
  engine::Random::Script({0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  // Has to follow the script, since the rewards are drawn while the screen is being shown.
  ShowDaily(Returning());
  int expected = Coins();
  for (DailyRewardsItemView* box : Boxes()) {
    // A tap on a video box with no video ready would only bring up the notice, so each such box
    // waits for its own video.
    if (box->Ads()) WaitForVideo();
    const auto reward = Context().DailyRewardsRepository().GetValueById(box->Id());
    ASSERT_TRUE(reward);
    // The amount is stored as text. Another kind of reward leaves the expected balance as it was.
    if (reward->Type == game::DailyRewardsDataType::COIN) expected += std::stoi(reward->Data);
    Tap(box->SelectedButton());
    h.Frames(60); // the video plays out
    EXPECT_TRUE(box->IsClaim());
    // Compared after each box and not just at the end, so a missing or double payment is pinned to
    // the box that caused it.
    EXPECT_EQ(Coins(), expected);
  }
  EXPECT_EQ(daily->CurrentOpen(), 4);
  // With the 60 frames already run in the loop, the screen is still up 180 frames after the last
  // tap and must be gone after 360. At 60 frames a second the four seconds fall between the two
  // checks.
  h.Frames(60 * 2);
  EXPECT_TRUE(daily->IsShowing());
  h.Frames(60 * 3);
  EXPECT_FALSE(daily->IsShowing());
}

TEST_F(DailyRewardsTest, WithoutAVideoAVideoBoxShowsTheNoticeAndStaysClaimable) {
  h.ads->SetMode(engine::sdk::AdsSdkMode::Offline);
  ShowDaily(Returning());
  // On a later visit only box 0 is free, so box 2 needs a video.
  DailyRewardsItemView* box = Boxes()[2];
  Tap(box->SelectedButton());
  h.Frames(2);
  EXPECT_EQ(toasts, 1);
  EXPECT_FALSE(box->IsClaim());
  // No claim may stay queued, or a video that becomes available later could pay for this old tap.
  EXPECT_EQ(daily->WaitingVideoClaims(), 0u);
  EXPECT_EQ(daily->CurrentOpen(), 0);
}

// ---------------------------------------------------------------- lucky gift

struct Chances {
  // These are relative weights and need not add up to 100: the cases below use totals of 40, 100,
  // 30 and 0.
  float pet;
  int skin;
  int decor;
  int coin;
};

// Builds the lucky gift presenter by hand over a game sheet with chosen chances. OpenWithChances
// must run first, because it fills the gift pointer that the other helpers dereference.
class LuckyGiftTest : public GiftScreensTest {
protected:
  // The menu over a sheet whose only lucky gift has these chances.
  void OpenWithChances(Chances chances, nlohmann::ordered_json save = Player(3)) {
    // Starts from the shipped sheet and replaces only its LuckyGift table, so the skins, pets and
    // levels stay the real ones.
    nlohmann::ordered_json sheet =
        nlohmann::ordered_json::parse(testsupport::ReadSourceFile("assets/Data/GameData.json"));
    sheet["LuckyGift"] = nlohmann::ordered_json::array({{{"Id", "1"},
                                                         {"Level", 3},
                                                         {"PetChance", chances.pet},
                                                         {"SkinChance", chances.skin},
                                                         {"DecorChance", chances.decor},
                                                         {"CoinChance", chances.coin}}});
    // Mounted before the menu opens, so that the gift repository holds this row when it is asked
    // for level 3 below.
    ASSERT_TRUE(engine::Resources::Mount("Data/GameData.json", sheet.dump()));
    OpenTheMenu(save);
    // The menu does not register this screen itself, so it is created under the menu's transform
    // and then added to the presenter list.
    gift = LuckyGiftPresenter::Create(*Presenter(), Presenter()->GetTransform(), Context());
    ASSERT_NE(gift, nullptr);
    Presenter()->AddViewPresenter(gift);
    game::LuckyGiftRepository::Row row;
    ASSERT_TRUE(Context().LuckyGiftRepository().TryGetGift(3, row));
    // The chances reach the presenter through this field, so it must be set before a gift is
    // drawn.
    gift->GiftData = row;
  }
  void TearDown() override {
    // The mount is static too. Left in place, it would feed the altered sheet to later tests.
    engine::Resources::Unmount("Data/GameData.json");
    GiftScreensTest::TearDown();
  }
  LuckyGiftView* View() const { return gift->View(); }
  // Marks the skins and pets as unlocked, so that neither can be given. The ids are listed by
  // hand: one added to the game data has to be added here as well.
  static nlohmann::ordered_json EverythingOwned() {
    auto save = Player(3);
    nlohmann::ordered_json skins = nlohmann::ordered_json::array(), pets = nlohmann::ordered_json::array();
    for (const char* id : {"0", "1", "2", "3", "4", "5"})
      skins.push_back({{"Id", id}, {"Unlock", true}});
    for (const char* id : {"1", "2", "3"})
      pets.push_back({{"Id", id}, {"Unlock", true}});
    save["SkinSaves"] = skins;
    save["PetSaves"] = pets;
    return save;
  }
  // Chooses the first box and waits for the keep panel.
  void ChooseABox() {
    gift->Show();
    h.Frames(2);
    ASSERT_TRUE(View()->PanelSelect()->ActiveSelf());
    // Stops here when there are no boxes, since front() on an empty list is undefined.
    ASSERT_FALSE(View()->Gifts().empty());
    Tap(View()->Gifts().front());
    EXPECT_FALSE(View()->PanelSelect()->ActiveSelf());
    EXPECT_TRUE(View()->PanelOpen()->ActiveSelf());
    ASSERT_TRUE(FramesUntil([this] { return View()->PanelKeep()->ActiveInHierarchy(); }, 600));
  }

  std::shared_ptr<LuckyGiftPresenter> gift;
};

struct DrawCase {
  const char* name;
  Chances chances;
  bool everythingOwned;
  // The unit draw of the weighted pick.
  double draw;
  // The gift type that RandomGift is expected to return.
  const char* gift;
};
// Lets googletest print a failing case by its name instead of its raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class LuckyGiftDrawTest : public LuckyGiftTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(LuckyGiftDrawTest, TheGiftIsDrawnByTheWeightsOfWhatIsLeftToGive) {
  const DrawCase& c = GetParam();
  OpenWithChances(c.chances, c.everythingOwned ? EverythingOwned() : Player(3));
  // Scripted after the menu is open, so that no draw made while opening can use up the value meant
  // for RandomGift.
  engine::Random::Script({c.draw});
  EXPECT_EQ(gift->RandomGift(), c.gift);
}

// The draw is a fraction of the total weight, with the coins behind the pet and the skin. Of 40, a
// draw of 0.2 is 8 and falls within the pet's 10, while 0.3 is 12 and falls beyond it. Of 100,
// 0.49 is 49, still within the skin's 50.
INSTANTIATE_TEST_SUITE_P(Weights, LuckyGiftDrawTest,
                         ::testing::Values(
                             // pet 10 and coin 30 of 40: the first quarter is the pet.
                             DrawCase{"LowDrawIsThePet", {10, 0, 0, 30}, false, 0.2, "pet"},
                             DrawCase{"HighDrawIsTheCoinsAtTheirOwnChance", {10, 0, 0, 30}, false, 0.3, "coin"},
                             DrawCase{"SkinSlice", {0, 50, 0, 50}, false, 0.49, "skin"},
                             DrawCase{"AZeroWeightIsNeverDrawn", {0, 50, 0, 50}, false, 0.0, "skin"},
                             // Everything owned and no decor to place: coins whatever the chances say.
                             DrawCase{"NothingLeftMeansCoins", {10, 20, 0, 0}, true, 0.0, "coin"},
                             DrawCase{"NoChancesMeansCoins", {0, 0, 0, 0}, false, 0.5, "coin"}),
                         [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST_F(LuckyGiftTest, ACoinGiftIsKeptThroughAVideoAndEveryKeepPaysAgain) {
  OpenWithChances({0, 0, 0, 100}, EverythingOwned());
  WaitForVideo();
  ChooseABox();
  EXPECT_EQ(gift->GiftType(), "coin");
  EXPECT_TRUE(View()->CoinAmountGroup()->ActiveSelf());
  EXPECT_EQ(View()->CoinAmountText()->GetText(), "200");
  // Taken after the box is chosen, so the difference below counts only what the keep button pays.
  const int before = Coins();
  Tap(View()->KeepButton());
  h.Frames(60);
  EXPECT_EQ(Coins(), before + 200);
  EXPECT_TRUE(gift->IsShowing()) << "only the lose button closes it";
  // The first video has been used up, so the second keep needs a new one to be ready.
  WaitForVideo();
  Tap(View()->KeepButton());
  h.Frames(60);
  EXPECT_EQ(Coins(), before + 400);
}

TEST_F(LuckyGiftTest, APetGiftKeptIsUnlockedAndReported) {
  OpenWithChances({100, 0, 0, 0});
  WaitForVideo();
  ChooseABox();
  ASSERT_EQ(gift->GiftType(), "pet");
  ASSERT_NE(gift->Pet(), nullptr);
  EXPECT_FALSE(gift->Pet()->IsUnlocked()) << "nothing is given before the video";
  EXPECT_NE(View()->ContentImage()->GetSprite(), nullptr);
  Tap(View()->KeepButton());
  h.Frames(60);
  EXPECT_TRUE(gift->Pet()->IsUnlocked());
  const auto unlocks = h.analytics->EventsNamed("unlock_items");
  // Exactly one report: the video's reward must not unlock the pet twice.
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(Param(unlocks[0], "item_type"), "_pets");
  EXPECT_EQ(Param(unlocks[0], "item_name"), gift->Pet()->Name());
  EXPECT_EQ(Param(unlocks[0], "from"), "lucky_gift");
}

TEST_F(LuckyGiftTest, ALostGiftStaysLockedAndTheScreenCloses) {
  OpenWithChances({0, 100, 0, 0});
  // No wait for a video here, because losing the gift does not need one.
  ChooseABox();
  ASSERT_EQ(gift->GiftType(), "skin");
  Tap(View()->LoseButton());
  EXPECT_FALSE(gift->IsShowing());
  EXPECT_FALSE(gift->Skin()->IsUnlocked());
  EXPECT_TRUE(h.analytics->EventsNamed("unlock_items").empty());
}

TEST_F(LuckyGiftTest, WithoutAVideoKeepShowsTheNoticeAndTheGiftStaysOnOffer) {
  h.ads->SetMode(engine::sdk::AdsSdkMode::Offline);
  OpenWithChances({0, 100, 0, 0});
  ChooseABox();
  Tap(View()->KeepButton());
  h.Frames(2);
  EXPECT_EQ(toasts, 1);
  // Skin is the only kind with a weight, so the gift on offer is a skin and Skin() can be asked.
  EXPECT_FALSE(gift->Skin()->IsUnlocked());
  EXPECT_TRUE(View()->PanelKeep()->ActiveInHierarchy());
}

} // namespace
} // namespace screens
