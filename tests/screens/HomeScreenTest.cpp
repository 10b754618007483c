// The menu's composition and its home screen, through the shipped templates.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLoading.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/storage/SaveFiles.h"
#include "engine/tween/TransformTweens.h"
#include "framework/localization/Language.h"
#include "game/save/GameSaveVer0.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/dailyrewards/DailyRewardsPresenter.h"
#include "screens/endlevels/EndGamePresenter.h"
#include "screens/home/HomePresenter.h"
#include "screens/language/SelectLanguagePresenter.h"
#include "screens/levelselect/SelectLevelPresenter.h"
#include "screens/settings/SettingPresenter.h"
#include "screens/shop/SkinPresenter.h"

namespace screens {
namespace {

using namespace menutest;

// Looks the home presenter up on each call instead of keeping it, so the helpers stay valid when a
// test enters the menu again. View() gives null both when there is no presenter and when the
// presenter has no view.
class HomeScreenTest : public MenuTest {
protected:
  std::shared_ptr<HomePresenter> Home() const { return Screen<HomePresenter>(); }
  HomeView* View() const {
    auto home = Home();
    return home ? home->View() : nullptr;
  }
  nlohmann::ordered_json SavedPlayer() const {
    nlohmann::ordered_json root;
    EXPECT_TRUE(engine::SaveFiles::Load("Save0", root, game::SaveSettingsVer0::SaveGameSettings()).Ok());
    return root["PlayerSave"];
  }
  // Names the visible screens in registration order, taken from each presenter's dynamic type. A
  // comparison against a fixed list therefore depends on that order.
  std::vector<std::string> ShowingScreens() const {
    std::vector<std::string> names;
    for (const auto& presenter : Presenter()->Presenters()) {
      if (presenter->IsShowing()) names.push_back(framework::ShortTypeName(typeid(*presenter)));
    }
    return names;
  }
};

// ---------------------------------------------------------------- composition

struct CompositionCase {
  const char* name;
  // Stages below the last one: 1 means the last level.
  int fromTheEnd;
  // The short type names of the registered presenters, from first to last.
  std::vector<std::string> order;
};
void PrintTo(const CompositionCase& c, std::ostream* os) { *os << c.name; }

class MenuCompositionTest : public HomeScreenTest, public ::testing::WithParamInterface<CompositionCase> {};

// Boots step by step instead of calling OpenTheMenu, because the level must be changed after the
// boot and before the menu decides which screens to register.
TEST_P(MenuCompositionTest, TheScreensAreRegisteredInTheirOrderAndOnlyHomeAndTheCoinsShow) {
  ASSERT_TRUE(h.WriteSave(Player(2)));
  ASSERT_TRUE(h.Boot());
  AddCommonScreenDialogs(*h.dialogManager);
  game::LevelProgression& progression = Context().LevelProgression();
  // With 30 levels, a case value of 1 selects id 29, the last level, and a value of 2 selects id
  // 28.
  progression.SetCurrentLevelId(progression.NumberOfLevels() - GetParam().fromTheEnd);
  EnterTheMenu();
  std::vector<std::string> order;
  for (const auto& presenter : Presenter()->Presenters())
    order.push_back(framework::ShortTypeName(typeid(*presenter)));
  EXPECT_EQ(order, GetParam().order);
  EXPECT_EQ(ShowingScreens(), (std::vector<std::string>{"HomePresenter", "ResourcePresenter"}));
}

const std::vector<std::string> kScreens = {"SettingPresenter",    "HomePresenter",         "SkinPresenter",
                                           "ResourcePresenter",   "DailyRewardsPresenter", "SelectLanguagePresenter",
                                           "SelectLevelPresenter"};

std::vector<std::string> WithEndGame() {
  std::vector<std::string> order = kScreens;
  // Position 1 lies between the settings and the home screen, so the expected list begins
  // SettingPresenter, EndGamePresenter, HomePresenter.
  order.insert(order.begin() + 1, "EndGamePresenter");
  return order;
}

INSTANTIATE_TEST_SUITE_P(Stages, MenuCompositionTest,
                         ::testing::Values(CompositionCase{"BeforeTheLastTwo", 2, kScreens},
                                           CompositionCase{"LastLevel", 1, WithEndGame()}),
                         [](const ::testing::TestParamInfo<CompositionCase>& info) {
                           // googletest wants these names to be unique within the suite and made
                           // of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST_F(HomeScreenTest, TheFirstEntryMarksTheDailyRewardsOfferedAndSavesButShowsNoDailyRewards) {
  OpenTheMenu(Player(3));
  EXPECT_TRUE(Context().PlayerData().IsShowDailyRewards);
  // The saved side is checked under the key IsDailyRewardsClaim, which differs from the name of
  // the live field above.
  EXPECT_EQ(SavedPlayer()["IsDailyRewardsClaim"], true);
  auto daily = Screen<DailyRewardsPresenter>();
  ASSERT_NE(daily, nullptr);
  EXPECT_FALSE(daily->IsShowing());
  // Enters a second time with the flag already set, which must not bring the screen up either. The
  // presenter is looked up again below, because the pointer held here comes from the first entry.
  EnterTheMenu();
  EXPECT_TRUE(Context().PlayerData().IsShowDailyRewards);
  EXPECT_FALSE(Screen<DailyRewardsPresenter>()->IsShowing());
}

TEST_F(HomeScreenTest, TheCharacterWearsTheSelectedSkin) {
  auto save = Player(3);
  save["SelectedSkinId"] = "2";
  // The skin is saved as unlocked as well as selected, so the player really owns what the
  // character is to wear.
  save["SkinSaves"] = nlohmann::ordered_json::array({{{"Id", "2"}, {"Unlock", true}}});
  OpenTheMenu(save);
  ASSERT_NE(View(), nullptr);
  ASSERT_NE(View()->PlayerSkeleton(), nullptr);
  // Skin id "2" carries this name in the shipped data, and the skeleton finds its skins by name.
  EXPECT_EQ(View()->PlayerSkeleton()->GetSkeleton()->GetSkin()->Name(), "Pirate");
  EXPECT_TRUE(View()->WorldRoot()->ActiveSelf());
}

// ---------------------------------------------------------------- the buttons

struct RouteCase {
  const char* name;
  // A function instead of a pointer, because no view exists yet when the cases are listed.
  std::function<engine::GameObject*(HomeView&)> button;
  // The screen that shows after the press; empty for none.
  std::string shows;
  // Also tells whether the home screen's world objects stay active, since they are expected to go
  // away together with the screen.
  bool homeStays;
};
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class HomeRouteTest : public HomeScreenTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(HomeRouteTest, EachButtonOpensItsScreen) {
  OpenTheMenu(Player(3));
  ASSERT_NE(View(), nullptr);
  // Starts capturing before the tap, so that the warning logged by the press is caught.
  engine::LogCapture log;
  Tap(GetParam().button(*View()));
  std::vector<std::string> expected;
  if (GetParam().homeStays) expected.push_back("HomePresenter");
  if (!GetParam().shows.empty()) expected.push_back(GetParam().shows);
  // The coin display stays visible on every route, whichever screen opens.
  expected.push_back("ResourcePresenter");
  std::vector<std::string> showing = ShowingScreens();
  // Both lists are sorted because they are built in different orders. For the language button the
  // registered order is ResourcePresenter, SelectLanguagePresenter, while the expected list starts
  // with the language screen.
  std::sort(showing.begin(), showing.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(showing, expected);
  EXPECT_EQ(View()->WorldRoot()->ActiveSelf(), GetParam().homeStays);
  if (GetParam().shows.empty()) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is not in the game yet"));
  }
  // Gives a scene change time to happen, so that the zero below means that none was started.
  h.Frames(120);
  EXPECT_EQ(g_gameplayEntries, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, HomeRouteTest,
    ::testing::Values(
        RouteCase{"Settings", [](HomeView& v) { return v.SettingButton()->Owner(); }, "SettingPresenter", false},
        RouteCase{"Shop", [](HomeView& v) { return v.SkinButton()->Owner(); }, "SkinPresenter", false},
        RouteCase{"Language", [](HomeView& v) { return v.LanguageButton()->Owner(); }, "SelectLanguagePresenter",
                  false},
        RouteCase{"Levels", [](HomeView& v) { return v.LevelButton()->Owner(); }, "SelectLevelPresenter", false},
        // The mansion and the renters come later: the press is logged and nothing else.
        RouteCase{"Mansion", [](HomeView& v) { return v.MansionButton()->Owner(); }, "", true},
        RouteCase{"Renter", [](HomeView& v) { return v.RenterButton()->Owner(); }, "", true}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST_F(HomeScreenTest, TapToPlayEntersTheGameplaySceneOnceAtTheCurrentLevel) {
  OpenTheMenu(Player(3));
  ASSERT_NE(View(), nullptr);
  engine::GameObject* play = View()->PlayImage()->Owner();
  // The position is worked out before the first tap, so the second one needs only coordinates and
  // does not rely on the button still being there.
  const engine::Vec2 at = Middle(*play);
  Tap(play);
  // A second tap while the scene changes asks for no second change.
  TapAt(at);
  ASSERT_TRUE(FramesUntil([] { return g_gameplayEntries > 0; }));
  // Keeps running after the first entry, so that a second scene change would show up in the count.
  h.Frames(120);
  EXPECT_EQ(g_gameplayEntries, 1);
  EXPECT_EQ(Context().LevelProgression().CurrentStageId(), 3) << "Play changes no level";
}

TEST_F(HomeScreenTest, OnTheLastLevelPlayOpensTheEndOfLevelsOverHomeAndLoadsNoScene) {
  ASSERT_TRUE(h.WriteSave(Player(2)));
  ASSERT_TRUE(h.Boot());
  AddCommonScreenDialogs(*h.dialogManager);
  // Set between the boot and entering the menu, because the end-of-levels screen is registered
  // only when the menu is entered on the last level.
  Context().LevelProgression().SetCurrentLevelId(Context().LevelProgression().NumberOfLevels() - 1);
  EnterTheMenu();
  Tap(View()->PlayImage());
  h.Frames(120);
  EXPECT_EQ(g_gameplayEntries, 0);
  ASSERT_NE(Screen<EndGamePresenter>(), nullptr);
  EXPECT_TRUE(Screen<EndGamePresenter>()->IsShowing());
  EXPECT_TRUE(Home()->IsShowing());
}

TEST_F(HomeScreenTest, EveryCloseOfTheLanguageScreenShowsHomeOnce) {
  OpenTheMenu(Player(3));
  int shown = 0;
  // Subscribed after the menu has opened, so the first showing of home is not counted. The handler
  // refers to the local counter.
  auto count = Home()->OnShowing.Subscribe([&shown] { ++shown; });
  auto language = Screen<SelectLanguagePresenter>();
  for (int i = 0; i < 3; ++i) {
    Tap(View()->LanguageButton());
    ASSERT_TRUE(language->IsShowing());
    Tap(language->View()->ButtonPlay());
    EXPECT_FALSE(language->IsShowing());
    // Exactly one showing per round. A handler left over from the first round would fire again in
    // the second and give 3 where 2 is expected.
    EXPECT_EQ(shown, i + 1);
  }
}

TEST_F(HomeScreenTest, LeavingLevelSelectShowsHomeAndTheCoinsAgain) {
  OpenTheMenu(Player(3));
  Tap(View()->LevelButton());
  auto levels = Screen<SelectLevelPresenter>();
  Tap(levels->View()->HomeButton());
  // The order is that of registration, with home ahead of the coins.
  EXPECT_EQ(ShowingScreens(), (std::vector<std::string>{"HomePresenter", "ResourcePresenter"}));
}

// ---------------------------------------------------------------- the pulse

TEST_F(HomeScreenTest, ThePlayPicturePulsesAndHidingHomeStopsOnlyThatPulse) {
  OpenTheMenu(Player(3));
  engine::Transform* play = View()->PlayImage()->GetTransform();
  // Both start outside the range of the pulse, so the first sampled frame replaces them.
  float smallest = 10, largest = 0;
  for (int i = 0; i < 90; ++i) {
    h.Frames(1);
    smallest = std::min(smallest, play->LocalScale().x);
    largest = std::max(largest, play->LocalScale().x);
  }
  EXPECT_NEAR(largest, View()->PlayButtonScale(), 0.01f) << "up to the pulse scale in one half-cycle";
  EXPECT_GT(smallest, 0.99f);
  EXPECT_TRUE(View()->PulseTween().IsPlaying());
  // Duration(true) counts the loops as well, and a tween that repeats without end reports -1.
  EXPECT_EQ(View()->PulseTween().Duration(true), -1.0f) << "endless";

  // Another screen's tween keeps running.
  engine::GameObject* other = engine::CreateGameObject("Other");
  // Lasts five seconds, far longer than the frames run below, so it can only stop early if hiding
  // home stops tweens that are not its own.
  engine::Tween elsewhere = engine::DOScale(other->GetTransform(), 2.0f, 5.0f);
  Home()->Hide();
  h.Frames(2);
  // The pulse must be ended and not merely paused, hence the check on IsActive.
  EXPECT_FALSE(View()->PulseTween().IsActive());
  EXPECT_TRUE(elsewhere.IsPlaying());
  // The picture keeps the scale it had when the pulse ended. Twenty more frames show that nothing
  // still drives it.
  const float held = play->LocalScale().x;
  h.Frames(20);
  EXPECT_FLOAT_EQ(play->LocalScale().x, held);
  // Shown again, it starts over from 1.
  Home()->Show();
  EXPECT_FLOAT_EQ(play->LocalScale().x, 1.0f);
}

// ---------------------------------------------------------------- the skin button's mark

struct MarkCase {
  const char* name;
  // The player's balance when the menu opens.
  int coins;
  bool mark;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class HomeMarkTest : public HomeScreenTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(HomeMarkTest, TheMarkShowsWhenACoinOnlySkinIsWithinReach) {
  // The cheapest coin-only skin costs 500.
  OpenTheMenu(Player(3, "English", GetParam().coins));
  // The mark needs more coins than the price: against a price of 500, a balance of 500 gives no
  // mark and 600 does.
  EXPECT_EQ(View()->ImageNotification()->Owner()->ActiveSelf(), GetParam().mark);
}

INSTANTIATE_TEST_SUITE_P(Coins, HomeMarkTest,
                         ::testing::Values(MarkCase{"BelowEveryPrice", 100, false}, MarkCase{"AtThePrice", 500, false},
                                           MarkCase{"AboveThePrice", 600, true}),
                         [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

// With 600 coins only the skin costing 500 is within reach. Buying it leaves 100, the same balance
// as in the case below every price.
TEST_F(HomeScreenTest, AfterBuyingTheOnlySkinWithinReachTheMarkIsGoneAtTheNextShow) {
  OpenTheMenu(Player(3, "English", 600));
  ASSERT_TRUE(View()->ImageNotification()->Owner()->ActiveSelf());
  Tap(View()->SkinButton());
  auto shop = Screen<SkinPresenter>();
  SkinPreview* ninja = nullptr;
  for (const auto& cell : shop->View()->GetSkinPanel()->SkinPreviews()) {
    // A cell can be empty, so it is tested before its skin data is read.
    if (cell && cell->SkinData()->Id() == "1") ninja = cell.Get();
  }
  ASSERT_NE(ninja, nullptr);
  // Calls the shop's handler directly, so the test does not depend on where the cell lies in the
  // panel.
  shop->UnlockSkinHandler(ninja);
  // Closing the shop shows home again, and that is when the mark is worked out anew.
  Tap(shop->View()->CloseButton());
  EXPECT_TRUE(Home()->IsShowing());
  EXPECT_FALSE(View()->ImageNotification()->Owner()->ActiveSelf());
}

// ---------------------------------------------------------------- worded pictures

TEST_F(HomeScreenTest, TheWordedPicturesComeFromTheFoldersOfTheCurrentLanguage) {
  OpenTheMenu(Player(3, "Vietnamese"));
  // Pairs each picture on the home screen with the path pattern that its sprite is loaded from.
  const struct {
    engine::ui::Image* image;
    std::string_view pattern;
  } pictures[] = {{View()->PlayImage(), LocalizationPathUI::TapToStart},
                  {View()->ImageButtonLevels(), LocalizationPathUI::Levels},
                  {View()->ImageButtonSkins(), LocalizationPathUI::Skins}};
  for (const auto& p : pictures) {
    const std::string path = LocalizationPathUI::Path(p.pattern, framework::Language::Vietnamese);
    // Makes sure that the path really leads into the Vietnamese folder. Otherwise the comparison
    // below could succeed against another language's picture.
    EXPECT_NE(path.find("/Vietnamese/"), std::string::npos);
    const auto expected = engine::LoadSpritesAt(path);
    ASSERT_FALSE(expected.empty()) << path;
    ASSERT_NE(p.image->GetSprite(), nullptr) << path;
    // The sprites are compared by their rectangles, not by pointer, because the expected one is
    // loaded separately here.
    EXPECT_EQ(p.image->GetSprite()->Rect(), expected.front()->Rect()) << path;
    // At its native size: four screen pixels to a picture pixel.
    EXPECT_FLOAT_EQ(p.image->GetRectTransform()->Rect().width, expected.front()->Rect().width * 4) << path;
    // And not the English picture of the same place.
    const auto english = engine::LoadSpritesAt(LocalizationPathUI::Path(p.pattern, framework::Language::English));
    // Two languages with equal rectangles would let a picture that never changed pass the check
    // above.
    EXPECT_FALSE(p.image->GetSprite()->Rect() == english.front()->Rect()) << path;
  }
}

// ---------------------------------------------------------------- a bad view template

TEST_F(HomeScreenTest, AHomeTemplateWithoutItsViewIsLoggedAndTheMenuStillEnters) {
  ASSERT_TRUE(h.WriteSave(Player(3)));
  ASSERT_TRUE(h.Boot());
  // Puts a template with a bare RectTransform and no view component in place of the shipped one.
  // It must be mounted before the menu is entered, since that is when the view is created.
  ASSERT_TRUE(engine::Resources::Mount(std::string(HomePresenter::kViewTemplate) + ".json",
                                       R"({"name": "HomeView", "components": [{"type": "RectTransform"}]})"));
  engine::LogCapture log;
  EnterTheMenu();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "holds no view"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "View does not exist HomeView"));
  // The presenter itself is still registered and simply has no view, so code that reaches for the
  // home view must allow for null.
  ASSERT_NE(Home(), nullptr);
  EXPECT_EQ(Home()->View(), nullptr);
  ASSERT_NE(Screen<ResourcePresenter>(), nullptr);
  // The coins come after home in the registration order, so their showing proves that the failure
  // did not cut the setup short.
  EXPECT_TRUE(Screen<ResourcePresenter>()->IsShowing());
}

} // namespace
} // namespace screens
