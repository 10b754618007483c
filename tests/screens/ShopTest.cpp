// The skin and pet shop of the menu, through the shipped templates and a player's taps.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelCompleteFixture.h"
#include "MenuFixture.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/storage/SaveFiles.h"
#include "game/save/GameSaveVer0.h"
#include "screens/home/HomePresenter.h"
#include "screens/shop/ClaimButtons.h"
#include "screens/shop/SkinPanel.h"
#include "screens/shop/SkinPresenter.h"
#include "screens/shop/TabButton.h"

namespace screens {
namespace {

using namespace menutest;
using engine::sdk::AdsSdkFormat;
using engine::sdk::AdsShowOutcome;
using resulttest::Param;

// Each test opens the shop through OpenShop, acts through taps, then checks the view, the
// repositories, the analytics events and the save file. Checking them together matters, because
// what the character wears, which cell looks selected and what is stored can differ.
class ShopTest : public MenuTest {
protected:
  // The shop is reached through home's skin button, as a player reaches it. This sets shop, which
  // View() dereferences, so it has to run before the other helpers. A failed ASSERT here returns
  // only from this helper; the calling test goes on.
  void OpenShop(const nlohmann::ordered_json& save) {
    OpenTheMenu(save);
    Tap(Screen<HomePresenter>()->View()->SkinButton());
    shop = Screen<SkinPresenter>();
    ASSERT_TRUE(shop && shop->IsShowing());
  }
  SkinView* View() const { return shop->View(); }
  // Looks a cell up by the id of its data, skipping null cells and cells without data. An unknown
  // id records a failure and gives null, so a test that uses the result directly relies on the id
  // being in that panel.
  static SkinPreview* Cell(SkinPanel* panel, const std::string& id) {
    for (const auto& cell : panel->SkinPreviews()) {
      if (cell && cell->SkinData() && cell->SkinData()->Id() == id) return cell.Get();
    }
    ADD_FAILURE() << "no cell " << id;
    return nullptr;
  }
  SkinPreview* SkinCell(const std::string& id) const { return Cell(View()->GetSkinPanel(), id); }
  SkinPreview* PetCell(const std::string& id) const { return Cell(View()->GetPetPanel(), id); }
  // The first claim button of the cell of the given kind (coins or video).
  template <class B> static B* Claim(SkinPreview* cell) {
    // The buttons share a base type, so the cast tells coin from video. A cell without a button of
    // that kind, such as an owned skin, gives null.
    for (const auto& button : cell->ClaimButtons()) {
      if (auto* found = dynamic_cast<B*>(button.Get())) return found;
    }
    return nullptr;
  }
  int Coins() const { return Context().CurrencyRepo().GetCurrency(game::CurrencyType::Gold)->TotalAmount(); }
  // Reads the skin from the character's skeleton and not from the player data: a skin being tried
  // on shows here while SelectedSkinId still names the worn one.
  std::string Worn() const { return View()->CharacterSkeleton()->GetSkeleton()->GetSkin()->Name(); }
  // Loads the save from storage instead of reading memory, so the checks built on it prove that a
  // change was really written. A failed load is reported but does not stop the test.
  nlohmann::ordered_json SavedPlayer() const {
    nlohmann::ordered_json root;
    EXPECT_TRUE(engine::SaveFiles::Load("Save0", root, game::SaveSettingsVer0::SaveGameSettings()).Ok());
    return root["PlayerSave"];
  }
  // An id that the saved list does not hold counts as locked. The list itself has to exist, since
  // the const operator[] does not add a missing key.
  bool SavedUnlocked(const char* list, const std::string& id) const {
    const nlohmann::ordered_json player = SavedPlayer();
    for (const auto& item : player[list]) {
      if (item["Id"] == id) return item["Unlock"].get<bool>();
    }
    return false;
  }
  // Run this before tapping a video button: a tap without a ready video shows the notice instead.
  // The wait gives up after 180 frames and fails.
  void WaitForVideo() {
    ASSERT_TRUE(FramesUntil([this] { return Context().Ads().RewardVideo().IsReady(); }, 180));
  }
  // Goes through the tab's own button, so the tab has to be visible and not covered by a video.
  // Tests that change tabs during a video call TabClickHandler instead.
  void SwitchTab(const char* id) {
    TabButton* tab = View()->GetTabController()->Tab(id);
    ASSERT_NE(tab, nullptr);
    Tap(tab->GetButton());
    ASSERT_EQ(View()->GetTabController()->CurrentTab(), tab);
  }
  // The player reaches the pet tab's level; the shop is shown again.
  void UnlockThePetTab() {
    // The level is set relative to OffsetOptionsHorizontal: with an offset of 0 the id becomes 4,
    // with an offset of 10 it becomes 14.
    Context().PlayerData().CurrentLevelId = Context().PlayerData().OffsetOptionsHorizontal + 4;
    // The shop is left and entered again so that the new level is taken into account on showing.
    // The shop pointer is not fetched anew, so the tests count on getting the same presenter back.
    Tap(View()->CloseButton());
    Tap(Screen<HomePresenter>()->View()->SkinButton());
    ASSERT_TRUE(View()->TabPetObject()->ActiveSelf());
  }

  // Set by OpenShop and null until then.
  std::shared_ptr<SkinPresenter> shop;
};

// ---------------------------------------------------------------- rows and claim buttons

struct CellCase {
  const char* id;
  bool selected;
  // "" none, "C" a coin button, "V" a video button, in their order.
  std::string buttons;
  // Compared only where the cell has a coin button; the 0 of the other cases is never checked.
  int coinAmount;
};

TEST_F(ShopTest, SkinsAreInRowsOfThreeInTheSheetsOrderWithTheirClaimButtons) {
  auto save = Player(3);
  // Skin 3 starts out owned, which gives the table below a cell that is neither worn nor for sale.
  save["SkinSaves"] = nlohmann::ordered_json::array({{{"Id", "3"}, {"Unlock", true}}});
  OpenShop(save);
  SkinPanel* panel = View()->GetSkinPanel();
  // Six skins at three to a row make two full rows.
  ASSERT_EQ(panel->Rows().size(), 2u);
  for (const auto& row : panel->Rows())
    EXPECT_EQ(row->SkinPreviews().size(), 3u);
  std::vector<std::string> order;
  for (const auto& cell : panel->SkinPreviews())
    order.push_back(cell->SkinData()->Id());
  EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));

  const CellCase cases[] = {{"0", true, "", 0},                                                  // worn, and free
                            {"1", false, "C", 500}, {"2", false, "V", 0},   {"3", false, "", 0}, // already bought
                            {"4", false, "V", 0},   {"5", false, "C", 1500}};
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.id);
    SkinPreview* cell = SkinCell(c.id);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->IsSelectedLook(), c.selected);
    std::string buttons;
    // Whatever is not a coin button is written as V, so the string checks the number and order of
    // the buttons as well as their kinds.
    for (const auto& button : cell->ClaimButtons())
      buttons += dynamic_cast<CoinButton*>(button.Get()) ? "C" : "V";
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(cell->ClaimButtonsShown(), !c.buttons.empty());
    if (CoinButton* coin = Claim<CoinButton>(cell)) {
      EXPECT_EQ(coin->CoinAmountText()->GetText(), std::to_string(c.coinAmount));
    }
    EXPECT_NE(cell->PreviewImage()->GetSprite(), nullptr) << "every skin has its preview";
  }
  EXPECT_EQ(panel->SelectedPreview(), SkinCell("0"));
}

TEST_F(ShopTest, ThePetTabIsHiddenBeforeItsLevelAndItsPetsHaveTheirButtons) {
  // The tab starts hidden, which shows that UnlockThePetTab, and not the default state, brings it
  // up.
  OpenShop(Player(3));
  EXPECT_FALSE(View()->TabPetObject()->ActiveSelf());
  UnlockThePetTab();
  SwitchTab(SkinPresenter::kPetTab);
  ASSERT_EQ(View()->GetPetPanel()->SkinPreviews().size(), 3u);
  EXPECT_EQ(View()->GetPetPanel()->SelectedPreview(), nullptr) << "no pet is worn";
  EXPECT_NE(Claim<CoinButton>(PetCell("1")), nullptr);
  EXPECT_NE(Claim<AdButton>(PetCell("2")), nullptr);
  for (const auto& cell : View()->GetPetPanel()->SkinPreviews())
    EXPECT_NE(cell->PreviewImage()->GetSprite(), nullptr) << cell->SkinData()->Id();
}

// ---------------------------------------------------------------- coins

TEST_F(ShopTest, ASkinBoughtWithExactlyItsPriceIsWornSelectedReportedAndSaved) {
  // The balance equals the price of skin 1, the edge of what is affordable: 500 - 500 leaves 0,
  // and the purchase must still go through.
  OpenShop(Player(3, "English", 500));
  SkinPreview* ninja = SkinCell("1");
  Tap(Claim<CoinButton>(ninja)->GetButton());
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(Context().SkinRepository().GetSkinRuntime("1")->IsUnlocked());
  EXPECT_FALSE(ninja->ClaimButtonsShown());
  EXPECT_EQ(View()->GetSkinPanel()->SelectedPreview(), ninja);
  EXPECT_FALSE(SkinCell("0")->IsSelectedLook());
  EXPECT_EQ(Context().PlayerData().SelectedSkinId, "1");
  EXPECT_EQ(Worn(), "Ninja");

  // The event carries the balance after the purchase as "current" (0) and the price as "amount"
  // (500). A size of exactly one catches a purchase that is reported twice.
  const auto sinks = h.analytics->EventsNamed("coin_sink");
  ASSERT_EQ(sinks.size(), 1u);
  EXPECT_EQ(Param(sinks[0], "current"), "0");
  EXPECT_EQ(Param(sinks[0], "amount"), "500");
  EXPECT_EQ(Param(sinks[0], "trigger"), "_skin");
  const auto unlocks = h.analytics->EventsNamed("unlock_items");
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(Param(unlocks[0], "item_type"), "_skins");
  EXPECT_EQ(Param(unlocks[0], "item_name"), "Ninja");
  EXPECT_EQ(Param(unlocks[0], "unlock_type"), "_normal");
  EXPECT_EQ(Param(unlocks[0], "from"), "skin_shop");

  // The test never asks for a save, so finding the skin in storage shows that buying it wrote the
  // file.
  EXPECT_TRUE(SavedUnlocked("SkinSaves", "1"));
  EXPECT_EQ(SavedPlayer()["SelectedSkinId"], "1");

  // Home shows the new skin when the shop closes.
  Tap(View()->CloseButton());
  EXPECT_EQ(Screen<HomePresenter>()->View()->PlayerSkeleton()->GetSkeleton()->GetSkin()->Name(), "Ninja");
}

TEST_F(ShopTest, TooFewCoinsShowTheNoticeAndChangeNothing) {
  // One coin below the price of 500, the other side of the edge tested above.
  OpenShop(Player(3, "English", 499));
  Tap(Claim<CoinButton>(SkinCell("1"))->GetButton());
  // The notice is counted after two frames, not straight after the tap.
  h.Frames(2);
  EXPECT_EQ(toasts, 1);
  EXPECT_EQ(Coins(), 499);
  EXPECT_FALSE(Context().SkinRepository().GetSkinRuntime("1")->IsUnlocked());
  EXPECT_TRUE(SkinCell("1")->ClaimButtonsShown());
  EXPECT_EQ(Context().PlayerData().SelectedSkinId, "0");
  EXPECT_TRUE(h.analytics->EventsNamed("coin_sink").empty());
  EXPECT_TRUE(h.analytics->EventsNamed("unlock_items").empty());
}

TEST_F(ShopTest, APetBoughtWithCoinsKeepsTheWornSkin) {
  // The cat costs 300, so 400 coins leave 100.
  OpenShop(Player(3, "English", 400));
  UnlockThePetTab();
  SwitchTab(SkinPresenter::kPetTab);
  SkinPreview* cat = PetCell("1");
  Tap(Claim<CoinButton>(cat)->GetButton());
  EXPECT_EQ(Coins(), 100);
  EXPECT_TRUE(Context().PetRepository().GetPetRuntime("1")->IsUnlocked());
  EXPECT_TRUE(cat->IsSelectedLook());
  EXPECT_FALSE(cat->ClaimButtonsShown());
  // Skins and pets are selected separately: the bought pet takes the selected look in its own
  // panel, while the skin panel, the player data and the character stay on skin 0.
  EXPECT_EQ(Context().PlayerData().SelectedSkinId, "0");
  EXPECT_EQ(View()->GetSkinPanel()->SelectedPreview(), SkinCell("0"));
  EXPECT_EQ(Worn(), "Classic");
  const auto sinks = h.analytics->EventsNamed("coin_sink");
  ASSERT_EQ(sinks.size(), 1u);
  EXPECT_EQ(Param(sinks[0], "trigger"), "_pet");
  const auto unlocks = h.analytics->EventsNamed("unlock_items");
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(Param(unlocks[0], "item_type"), "_pets");
  EXPECT_EQ(Param(unlocks[0], "item_name"), "Cat");
  EXPECT_TRUE(SavedUnlocked("PetSaves", "1"));
}

// ---------------------------------------------------------------- trying on and wearing

TEST_F(ShopTest, ALockedSkinIsOnlyTriedOnAndStaysOnTheCharacterAcrossShows) {
  OpenShop(Player(3));
  // The tap lands on the cell and not on a claim button, so nothing is bought: only the character
  // changes, while the selection and the player data keep skin 0.
  Tap(SkinCell("4"));
  EXPECT_EQ(Worn(), "Astronaut");
  EXPECT_EQ(Context().PlayerData().SelectedSkinId, "0");
  EXPECT_EQ(View()->GetSkinPanel()->SelectedPreview(), SkinCell("0"));
  Tap(View()->CloseButton());
  Tap(Screen<HomePresenter>()->View()->SkinButton());
  EXPECT_EQ(Worn(), "Astronaut");
}

TEST_F(ShopTest, AnOwnedSkinIsWornAtATap) {
  auto save = Player(3);
  save["SkinSaves"] = nlohmann::ordered_json::array({{{"Id", "3"}, {"Unlock", true}}});
  OpenShop(save);
  // The same tap as on a locked skin, but an owned one is also stored as selected and takes the
  // selected look from skin 0.
  Tap(SkinCell("3"));
  EXPECT_EQ(Worn(), "Robot");
  EXPECT_EQ(Context().PlayerData().SelectedSkinId, "3");
  EXPECT_EQ(View()->GetSkinPanel()->SelectedPreview(), SkinCell("3"));
  EXPECT_FALSE(SkinCell("0")->IsSelectedLook());
}

// ---------------------------------------------------------------- videos

struct VideoCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores,
  // and must be unique within the suite.
  const char* name;
  bool rewardAfterClose;
  // The player turns to the pet tab while the video plays.
  bool changeTab;
};
// GoogleTest finds this by its name and prints the case with it; without it the struct would show
// up as raw bytes in failure messages.
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class ShopVideoTest : public ShopTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(ShopVideoTest, AWatchedVideoUnlocksTheSkinThatAskedForIt) {
  OpenShop(Player(3));
  UnlockThePetTab();
  WaitForVideo();
  SkinPreview* pirate = SkinCell("2");
  // The outcome is scripted before the tap, because the tap starts the video.
  AdsShowOutcome outcome = AdsShowOutcome::Complete();
  outcome.rewardAfterClose = GetParam().rewardAfterClose;
  h.ads->ScriptShow(AdsSdkFormat::RewardedVideo, outcome);
  Tap(Claim<AdButton>(pirate)->GetButton());
  // The presenter remembers the cell that asked. The reward goes by that cell and not by the open
  // tab, which is what keeps the TabChangedMeanwhile case on the pirate.
  EXPECT_EQ(shop->CurrentPreview(), pirate);
  if (GetParam().changeTab) {
    // The video covers the screen; the tab is changed in code.
    View()->GetTabController()->TabClickHandler(View()->GetTabController()->Tab(SkinPresenter::kPetTab));
  }
  // Long enough for the video to play, close and hand over its reward, whichever of the last two
  // comes first.
  h.Frames(90);
  EXPECT_TRUE(Context().SkinRepository().GetSkinRuntime("2")->IsUnlocked());
  EXPECT_FALSE(pirate->ClaimButtonsShown());
  EXPECT_EQ(Context().PlayerData().SelectedSkinId, "2");
  EXPECT_EQ(Worn(), "Pirate");
  // A reward that followed the open tab would unlock a pet here.
  for (const auto& cell : View()->GetPetPanel()->SkinPreviews())
    EXPECT_FALSE(Context().PetRepository().GetPetRuntime(cell->SkinData()->Id())->IsUnlocked());
  const auto unlocks = h.analytics->EventsNamed("unlock_items");
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(Param(unlocks[0], "item_type"), "_skins");
  EXPECT_EQ(Param(unlocks[0], "item_name"), "Pirate");
  EXPECT_EQ(Param(unlocks[0], "unlock_type"), "_watch_ads");
  EXPECT_TRUE(SavedUnlocked("SkinSaves", "2"));
}

INSTANTIATE_TEST_SUITE_P(Videos, ShopVideoTest,
                         ::testing::Values(VideoCase{"RewardBeforeClose", false, false},
                                           VideoCase{"RewardAfterClose", true, false},
                                           VideoCase{"TabChangedMeanwhile", false, true}),
                         [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

// The mirror of the tab change above: a pet asks and the skin tab is open when the reward comes,
// so the skin choice must stay at 0.
TEST_F(ShopTest, AVideoForAPetUnlocksThatPet) {
  OpenShop(Player(3));
  UnlockThePetTab();
  SwitchTab(SkinPresenter::kPetTab);
  WaitForVideo();
  SkinPreview* dog = PetCell("2");
  Tap(Claim<AdButton>(dog)->GetButton());
  // Back on the skin tab before the reward comes.
  View()->GetTabController()->TabClickHandler(View()->GetTabController()->Tab(SkinPresenter::kSkinTab));
  h.Frames(90);
  EXPECT_TRUE(Context().PetRepository().GetPetRuntime("2")->IsUnlocked());
  EXPECT_TRUE(dog->IsSelectedLook());
  EXPECT_EQ(Context().PlayerData().SelectedSkinId, "0");
  EXPECT_TRUE(SavedUnlocked("PetSaves", "2"));
}

TEST_F(ShopTest, AVideoClosedEarlyUnlocksNothing) {
  OpenShop(Player(3));
  WaitForVideo();
  // A skipped video still opens and closes, so this separates closing a video from earning its
  // reward.
  h.ads->ScriptShow(AdsSdkFormat::RewardedVideo, AdsShowOutcome::Skip());
  Tap(Claim<AdButton>(SkinCell("2"))->GetButton());
  h.Frames(90);
  EXPECT_FALSE(Context().SkinRepository().GetSkinRuntime("2")->IsUnlocked());
  EXPECT_TRUE(SkinCell("2")->ClaimButtonsShown());
  EXPECT_TRUE(h.analytics->EventsNamed("unlock_items").empty());
}

TEST_F(ShopTest, WithoutAVideoTheNoticeShowsAndNothingIsRemembered) {
  // Set before the shop opens, so that the tap finds no video to play.
  h.ads->SetMode(engine::sdk::AdsSdkMode::Offline);
  OpenShop(Player(3));
  Tap(Claim<AdButton>(SkinCell("2"))->GetButton());
  h.Frames(2);
  EXPECT_EQ(toasts, 1);
  // A cell left remembered here could receive the reward of a later video that it never asked for.
  EXPECT_EQ(shop->CurrentPreview(), nullptr);
  EXPECT_FALSE(Context().SkinRepository().GetSkinRuntime("2")->IsUnlocked());
}

// ---------------------------------------------------------------- leaving

TEST_F(ShopTest, TheBannerHidesWhileTheShopShowsAndCloseGoesHome) {
  OpenShop(Player(3));
  EXPECT_FALSE(h.ads->BannerVisible());
  Tap(View()->CloseButton());
  EXPECT_FALSE(shop->IsShowing());
  EXPECT_TRUE(Screen<HomePresenter>()->IsShowing());
  EXPECT_FALSE(h.ads->BannerVisible()) << "the menu shows home, not the banner";
}

} // namespace
} // namespace screens
