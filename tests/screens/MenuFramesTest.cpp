// Every menu screen drawn by the offscreen backend and compared with its reference frame,
// so a change that breaks a screen's look fails. KELVRA_UPDATE_REFERENCES=1 rewrites the
// references (look at each one before keeping it).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/core/Random.h"
#include "engine/render/ImageFile.h"
#include "screens/dailyrewards/DailyRewardsPresenter.h"
#include "screens/home/HomePresenter.h"
#include "screens/language/SelectLanguagePresenter.h"
#include "screens/levelselect/SelectLevelPresenter.h"
#include "screens/luckygift/LuckyGiftPresenter.h"
#include "screens/settings/SettingPresenter.h"
#include "screens/shop/SkinPresenter.h"
#include "screens/shop/TabButton.h"
#include "support/FrameCompare.h"
#include "support/ReferenceFrame.h"
#include "support/SourceFile.h"

namespace screens {
namespace {

namespace fs = std::filesystem;
using namespace menutest;

// The test body appends a slash and the case's file name to this relative path.
constexpr const char* kReferenceDir = "tests/screens/fixtures/menu";

// Declared early because the fixture names FrameCase as its parameter type, while FrameCase::open
// takes a reference to the fixture.
struct FrameCase;

// The wrappers are public because the open callbacks are plain lambdas outside the class and can
// use only its public members.
class MenuFrameTest : public MenuTest, public ::testing::WithParamInterface<FrameCase> {
public:
  void SetUp() override {
    // Seeded before the base set-up, so that anything drawing random numbers there or later starts
    // from the same state in each case. Otherwise a picture that depends on chance could differ
    // from its reference between runs.
    engine::Random::InitState(7);
    MenuTest::SetUp();
  }
  void TearDown() override { MenuTest::TearDown(); }

  // What the cases reach for.
  template <class T> void TapIt(const T* target) { Tap(target); }
  HomeView* Home() const { return Screen<HomePresenter>()->View(); }
  template <class T> std::shared_ptr<T> Get() const { return Screen<T>(); }
  game::GameContext& Game() const { return Context(); }
  MenuPresenter* Scene() const { return Presenter(); }

protected:
  // Replaces the backend of the base fixture with the one whose picture the test body hands to the
  // comparison through renderer->Backend().
  std::unique_ptr<engine::IRenderBackend> MakeBackend() override { return testsupport::MakeReferenceBackend(); }
};

// The name serves both as the test's suffix and as the picture's file name, so renaming a case
// also changes which reference it is compared with.
struct FrameCase {
  const char* name;
  // From the home screen to the screen to draw.
  std::function<void(MenuFrameTest&)> open;
  // Frames to let the screen settle before the shot.
  int settle;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in its messages. It must
// stay in the namespace of FrameCase.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

TEST_P(MenuFrameTest, TheScreenLooksAsItsReference) {
  auto save = Player(3, "English", 750);
  OpenTheMenu(save);
  GetParam().open(*this);
  // A fixed number of frames, not a wait for a condition, so the shot falls on the same step of an
  // animation each time.
  h.Frames(GetParam().settle);
  // For the case Home this gives Home.png in the reference folder and the label menu-Home.png.
  const std::string file = std::string(GetParam().name) + ".png";
  testsupport::ExpectBackendMatchesReference(renderer->Backend(), std::string(kReferenceDir) + "/" + file,
                                             "menu-" + file);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MenuFrameTest,
    ::testing::Values(
        FrameCase{"Home", [](MenuFrameTest&) {}, 20},
        FrameCase{"ShopSkins", [](MenuFrameTest& t) { t.TapIt(t.Home()->SkinButton()); }, 20},
        FrameCase{"ShopPets",
                  [](MenuFrameTest& t) {
                    MenuFrameTest& test = t;
                    // Written before the shop is opened, so the shop finds the new level from its
                    // start. The value is relative to the player's own offset, four above it.
                    test.Game().PlayerData().CurrentLevelId = test.Game().PlayerData().OffsetOptionsHorizontal + 4;
                    test.TapIt(t.Home()->SkinButton());
                    // The presenter is fetched only after the tap on the skin button has opened
                    // the shop.
                    auto shop = test.Get<SkinPresenter>();
                    test.TapIt(shop->View()->GetTabController()->Tab(SkinPresenter::kPetTab)->GetButton());
                  },
                  20},
        FrameCase{"Settings", [](MenuFrameTest& t) { t.TapIt(t.Home()->SettingButton()); }, 20},
        FrameCase{"LanguageOpen",
                  [](MenuFrameTest& t) {
                    MenuFrameTest& test = t;
                    test.TapIt(t.Home()->LanguageButton());
                    // The first tap opens the screen and this one its list, so the picture shows
                    // the list down.
                    test.TapIt(test.Get<SelectLanguagePresenter>()->View()->DropDown()->Header());
                  },
                  20},
        FrameCase{"LevelSelect", [](MenuFrameTest& t) { t.TapIt(t.Home()->LevelButton()); }, 20},
        // The boxes have appeared, mixed and offer their claims.
        FrameCase{"DailyRewards", [](MenuFrameTest& t) { t.Get<DailyRewardsPresenter>()->Show(); }, 60 * 9},
        FrameCase{"LuckyGift",
                  [](MenuFrameTest& t) {
                    MenuFrameTest& test = t;
                    // This screen is created here instead of through a home button, and is handed
                    // to the menu's presenter before it is shown.
                    auto gift = LuckyGiftPresenter::Create(*test.Scene(), test.Scene()->GetTransform(), test.Game());
                    test.Scene()->AddViewPresenter(gift);
                    game::LuckyGiftRepository::Row row;
                    // On failure ASSERT_TRUE leaves only this lambda, before the gift is given its
                    // data and shown.
                    ASSERT_TRUE(test.Game().LuckyGiftRepository().TryGetGift(3, row));
                    // Set before Show, so the screen opens with the gift of row 3.
                    gift->GiftData = row;
                    gift->Show();
                  },
                  30}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace screens
