// The screens a start does not show are built when they are first opened: a start makes
// none of their objects, and opened later, in any order, each screen's object sits among
// the scene's screens where building it at the start would have put it.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WholeGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "game/scenes/MenuScene.h"
#include "level/scene/GameplayPresenter.h"
#include "level/scene/GameplayScene.h"
#include "mansion/acceptance/HomeAcceptNewRenterPresenter.h"
#include "mansion/renters/RenterPresenter.h"
#include "screens/dailyrewards/DailyRewardsPresenter.h"
#include "screens/gameover/GameOverPresenter.h"
#include "screens/home/HomePresenter.h"
#include "screens/home/MenuPresenter.h"
#include "screens/language/SelectLanguagePresenter.h"
#include "screens/levelcomplete/LevelCompletePresenter.h"
#include "screens/levelselect/SelectLevelPresenter.h"
#include "screens/settings/SettingPresenter.h"
#include "screens/shop/SkinPresenter.h"
#include "screens/shop/SkinView.h"

namespace {

using ::testing::ElementsAreArray;

// Starts the whole game, checks which screen views exist under the scene presenter, then opens the
// remaining screens and compares the order of the objects there with a fixed list. Control runs
// from the current scene to its presenter, from there to one screen's presenter, and from that to
// a view whose buttons are tapped. The lookups give null while a link in that chain is absent, so
// they can be polled. Checks that a view is absent must come before its screen is shown or its
// view asked for, since either one makes it.
framework::BaseScenePresenter<>* MenuScreens(testsupport::WholeGame& game) {
  game::GameContext* context = game.Context();
  auto* menu = context && context->IsInitialized() ? dynamic_cast<game::MenuScene*>(&context->CurrentSceneController())
                                                   : nullptr;
  return menu ? menu->ScenePresenter() : nullptr;
}

// Gives null instead of failing when there is no gameplay scene, so it can be called inside a
// polled condition.
framework::BaseScenePresenter<>* GameplayScreens(testsupport::WholeGame& game) {
  level::GameplayScene* gameplay = game.Gameplay();
  return gameplay ? gameplay->ScenePresenter() : nullptr;
}

// HasViewPresenter is asked first, so a scene without this screen gives null. A presenter found
// here says nothing about its view, which may not have been made yet.
template <class T> std::shared_ptr<T> Screen(framework::BaseScenePresenter<>* screens) {
  return screens && screens->HasViewPresenter<T>() ? screens->GetViewPresenter<T>() : nullptr;
}

// The names of the objects directly under the scene presenter, in order.
std::vector<std::string> ScreenObjects(framework::BaseScenePresenter<>& screens) {
  std::vector<std::string> names;
  engine::Transform* root = screens.GetTransform();
  // Index order is the order of the siblings, which is what the tests compare. Grandchildren are
  // not visited, so the inner objects of a view never appear in the list.
  for (std::size_t i = 0; i < root->ChildCount(); ++i)
    names.push_back(root->GetChild(i)->Owner()->Name());
  return names;
}

// Corners 0 and 2 are opposite, so their mean is the centre: (100, 200) and (300, 260) give a tap
// at (200, 230). The ASSERT macros return from this function only, so after a null object the
// calling test goes on with the failure recorded.
void Tap(testsupport::WholeGame& game, const engine::GameObject* object) {
  ASSERT_NE(object, nullptr);
  const auto corners = object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
  game.Tap((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
  game.Frames(2);
}
// Owner() is called on the component, so null has to be caught here first. A GameObject pointer
// fits both overloads equally well and the plain function then wins, so the inner call does not
// recurse.
template <class C> void Tap(testsupport::WholeGame& game, const C* component) {
  ASSERT_NE(component, nullptr);
  Tap(game, component->Owner());
}

// Asks for the view as well as for IsShowing, because the test takes buttons from home->View()
// right afterwards.
bool AtHome(testsupport::WholeGame& game) {
  return game.Until([&game] {
    auto home = Screen<screens::HomePresenter>(MenuScreens(game));
    return home && home->IsShowing() && home->View();
  });
}

// The save describes a player past the first session, with the language set and the daily reward
// claimed, so the start can settle on the home screen without another screen opening first.
TEST(LateScreens, AReturningStartBuildsOnlyTheHomeAndTheOthersTakeTheirPlacesWhenOpened) {
  testsupport::WholeGame game;
  ASSERT_TRUE(game.WriteSave({{"SessionCount", 4},
                              {"CurrentStageId", 3},
                              {"LanguageCurrent", "English"},
                              {"FirstSetLanguageOK", true},
                              {"IsDailyRewardsClaim", true}}));
  game.Start();
  ASSERT_TRUE(AtHome(game));
  framework::BaseScenePresenter<>* menu = MenuScreens(game);
  ASSERT_NE(menu, nullptr);
  engine::GameObject* root = menu->GetTransform()->Owner();
  // Passing true takes in inactive objects too, so a view that was made but hidden would be found.
  // Null therefore means that the view was not made.
  EXPECT_EQ(root->GetComponentInChildren<screens::SettingView>(true), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<screens::SelectLanguageView>(true), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<screens::SelectLevelView>(true), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<screens::DailyRewardsView>(true), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<mansion::RenterView>(true), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<mansion::AcceptNewRenterView>(true), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<screens::SkinView>(true), nullptr);

  // Opened in another order than the one they were made in.
  auto home = Screen<screens::HomePresenter>(menu);
  Tap(game, home->View()->SkinButton());
  auto shop = Screen<screens::SkinPresenter>(menu);
  ASSERT_TRUE(shop->IsShowing());
  Tap(game, shop->View()->CloseButton());
  // The next button belongs to the home view, so home has to be back before each further tap.
  ASSERT_TRUE(AtHome(game));
  Tap(game, home->View()->LevelButton());
  auto levels = Screen<screens::SelectLevelPresenter>(menu);
  ASSERT_TRUE(levels->IsShowing());
  Tap(game, levels->View()->HomeButton());
  ASSERT_TRUE(AtHome(game));
  Tap(game, home->View()->LanguageButton());
  auto language = Screen<screens::SelectLanguagePresenter>(menu);
  ASSERT_TRUE(language->IsShowing());
  Tap(game, language->View()->ButtonPlay());
  ASSERT_TRUE(AtHome(game));
  // Opened through its presenter instead of a tap. The view has to outlast Hide, since
  // DailyRewardsView is still expected in the final list.
  Screen<screens::DailyRewardsPresenter>(menu)->Show();
  Screen<screens::DailyRewardsPresenter>(menu)->Hide();
  // The welcome screen is reached through a renter; asked for, its view is made.
  ASSERT_NE(Screen<mansion::HomeAcceptNewRenterPresenter>(menu)->View(), nullptr);
  Screen<mansion::RenterPresenter>(menu)->Show();
  Screen<mansion::RenterPresenter>(menu)->Hide();
  // The direct Show and Hide calls must leave home showing, or the settings button below could not
  // be tapped.
  ASSERT_TRUE(AtHome(game));
  // Settings is opened last, yet SettingView is expected second, ahead of HomeView. Simply
  // appending views as they are made would put it at the end of the ten.
  Tap(game, home->View()->SettingButton());
  ASSERT_TRUE(Screen<screens::SettingPresenter>(menu)->IsShowing());

  // As a start that builds every screen at once leaves them.
  const std::vector<std::string> atOnce = {
      "ResourceCounter", "SettingView",         "HomeView",         "SkinView",           "RenterView",
      "MansionView",     "AcceptNewRenterView", "DailyRewardsView", "SelectLanguageView", "SelectLevelView"};
  // The matcher compares length and order, so a missing, extra or doubled object fails just as a
  // misplaced one does.
  EXPECT_THAT(ScreenObjects(*menu), ElementsAreArray(atOnce));
}

// No save is written here, so the game begins as for a new player and goes to a level without
// passing through taps on the home screen.
TEST(LateScreens, AFirstStartBuildsNoLevelEndScreenAndTheLevelCompleteOneTakesItsPlaceAtTheEnd) {
  testsupport::WholeGame game;
  game.Start();
  ASSERT_TRUE(game.Until([&game] { return game.Gameplay() && game.Gameplay()->IsEnter(); }));
  // Leaves the level some time to run, so that the null checks below do not pass merely because
  // they came too early.
  game.Frames(30);
  framework::BaseScenePresenter<>* gameplay = GameplayScreens(game);
  ASSERT_NE(gameplay, nullptr);
  engine::GameObject* root = gameplay->GetTransform()->Owner();
  EXPECT_EQ(root->GetComponentInChildren<screens::LevelCompleteView>(true), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<screens::GameOverView>(true), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<screens::SelectLanguageView>(true), nullptr);

  // The level is won as its last command would win it.
  framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
  std::shared_ptr<screens::LevelCompletePresenter> complete;
  // The presenter is looked up anew on each try and kept through the reference capture, so the
  // checks below use the one that was found showing.
  ASSERT_TRUE(game.Until([&] {
    complete = Screen<screens::LevelCompletePresenter>(GameplayScreens(game));
    return complete && complete->IsShowing();
  }));
  ASSERT_NE(complete->View(), nullptr);
  EXPECT_TRUE(complete->View()->Owner()->ActiveInHierarchy());
  // The language screen is never shown here; asked for, its view is made.
  ASSERT_NE(Screen<screens::SelectLanguagePresenter>(gameplay)->View(), nullptr);
  // Game over is made after the language view but belongs before it: sixth of the seven objects,
  // where appending would make it the seventh.
  Screen<screens::GameOverPresenter>(gameplay)->Show();

  const std::vector<std::string> atOnce = {"ResourceCounter",   "LevelText",         "Replay",
                                           "LoadingCover",      "LevelCompleteView", "GameOverView",
                                           "SelectLanguageView"};
  EXPECT_THAT(ScreenObjects(*gameplay), ElementsAreArray(atOnce));
}

} // namespace
