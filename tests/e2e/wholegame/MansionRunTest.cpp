// A returning player reaches the mansion the two ways that need no record: the home
// screen's mansion button, and the level complete screen's mansion button once the mansion
// level is behind; what is bought there is in the save and in the mansion after a restart.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WholeGame.h"
#include "engine/ui/RectTransform.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "game/scenes/MenuScene.h"
#include "level/scene/GameplayPresenter.h"
#include "level/scene/GameplayScene.h"
#include "mansion/scene/MansionScene.h"
#include "mansion/screen/MansionPresenter.h"
#include "screens/home/HomePresenter.h"
#include "screens/home/MenuPresenter.h"
#include "screens/levelcomplete/LevelCompletePresenter.h"

namespace {

using nlohmann::ordered_json;

// Plays a returning player's two ways into the mansion and checks the coins, the placed decor and
// the buttons offered there. A save written before the start sets the level and the gold; the
// class then finds the screen that is up and taps its buttons where they lie on the display. It
// keeps only a reference to the game and begins each lookup at the current scene, so one object
// serves both before and after a restart. Presenters and views fetched earlier do not carry over
// and have to be looked up again.
class MansionRun {
public:
  explicit MansionRun(testsupport::WholeGame& game) : game_(game) {}

  template <class T> std::shared_ptr<T> MenuScreen() const {
    game::GameContext* context = game_.Context();
    // CurrentSceneController is reached only once the context is initialized. In a scene other
    // than the menu the cast gives null, and so does the whole lookup.
    auto* menu = context && context->IsInitialized()
                     ? dynamic_cast<game::MenuScene*>(&context->CurrentSceneController())
                     : nullptr;
    // The qualified name picks the base controller's ScenePresenter, whatever the scene class
    // itself declares under that name.
    auto* presenter = menu ? menu->BaseSceneController<>::ScenePresenter() : nullptr;
    return presenter && presenter->HasViewPresenter<T>() ? presenter->GetViewPresenter<T>() : nullptr;
  }
  // The mansion screen exists in the menu and in a scene of its own. This finds the one in the
  // mansion scene; MenuScreen finds the one in the menu.
  std::shared_ptr<mansion::MansionPresenter> SceneMansion() const {
    game::GameContext* context = game_.Context();
    auto* scene = context && context->IsInitialized()
                      ? dynamic_cast<mansion::MansionScene*>(&context->CurrentSceneController())
                      : nullptr;
    auto* presenter = scene ? scene->BaseSceneController<>::ScenePresenter() : nullptr;
    return presenter && presenter->HasViewPresenter<mansion::MansionPresenter>()
               ? presenter->GetViewPresenter<mansion::MansionPresenter>()
               : nullptr;
  }
  bool AtHome() {
    return game_.Until([this] {
      auto home = MenuScreen<screens::HomePresenter>();
      return home && home->IsShowing();
    });
  }
  // Taps the middle of the rectangle, halfway between opposite corners, then runs two frames so
  // that the touch can take effect before the caller looks.
  void Tap(const engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    const auto corners = object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    game_.Tap((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    game_.Frames(2);
  }
  // Checks for null before Owner() is called. The call inside goes to the plain overload, which is
  // preferred for a GameObject pointer.
  template <class C> void Tap(const C* component) {
    ASSERT_NE(component, nullptr);
    Tap(component->Owner());
  }
  // Reads the stored amount and not the text of a counter. The context must exist, so call it only
  // after a successful wait.
  int Gold() const { return game_.Context()->CurrencyRepo().GetCurrency(game::CurrencyType::Gold)->TotalAmount(); }

private:
  testsupport::WholeGame& game_;
};

// The nested braces give CurrencySaves a list with one entry, an object holding the type and the
// amount.
ordered_json Returning(int stage, int coins) {
  return {{"SessionCount", 2},
          {"CurrentStageId", stage},
          {"LanguageCurrent", "English"},
          {"FirstSetLanguageOK", true},
          {"CurrencySaves", {{{"Type", "Gold"}, {"Amount", coins}}}}};
}

TEST(MansionRun, FromHomeTheSofaIsBoughtAndStaysAcrossARestart) {
  testsupport::WholeGame game;
  ASSERT_TRUE(game.WriteSave(Returning(3, 500)));
  game.Start();
  MansionRun run(game);
  ASSERT_TRUE(run.AtHome());
  run.Tap(run.MenuScreen<screens::HomePresenter>()->View()->MansionButton());
  auto mansion = run.MenuScreen<mansion::MansionPresenter>();
  ASSERT_NE(mansion, nullptr);
  ASSERT_TRUE(mansion->IsShowing());
  game.Frames(40);
  // The test counts on the sofa being the first offer, so its name is asserted before anything is
  // paid.
  mansion::DecorOfferView* sofa = mansion->View()->DecorOfferViews().front();
  ASSERT_EQ(sofa->Decor()->Name(), "Sofa");
  run.Tap(sofa->Button());
  // The sofa costs 100, so 500 becomes 400, already within the two frames that Tap runs.
  EXPECT_EQ(run.Gold(), 400);
  game.Frames(60);
  run.Tap(mansion->View()->HomeButton());
  ASSERT_TRUE(run.AtHome());

  game.Restart();
  ASSERT_TRUE(run.AtHome());
  EXPECT_EQ(run.Gold(), 400);
  run.Tap(run.MenuScreen<screens::HomePresenter>()->View()->MansionButton());
  // The presenter from before the restart belongs to the run that ended, so the variable is filled
  // again.
  mansion = run.MenuScreen<mansion::MansionPresenter>();
  ASSERT_NE(mansion, nullptr);
  engine::Transform* point = mansion->View()->FloorRoot()->Find("Floor1/LivingRoom/Points/Sofa");
  ASSERT_NE(point, nullptr);
  // Exactly one child is wanted: none would mean the purchase was not put back, two that it was
  // placed twice.
  EXPECT_EQ(point->ChildCount(), 1u) << "the sofa is in its place again";
  EXPECT_NE(mansion->View()->GetCurrentOfferDecors().front()->Name(), "Sofa");
}

TEST(MansionRun, TheLevelCompleteScreensMansionButtonOpensTheMansionScene) {
  testsupport::WholeGame game;
  // The mansion level (from the remote configuration) is behind the player.
  {
    // The inner block closes the stream, so the file is fully written before the game starts and
    // reads it. With mansion_level 1 and the save at stage 2, the mansion level is already behind.
    std::ofstream script(game.DataDir() / "remote-config-sdk.json");
    script << R"({"fetch": {"result": "success", "values": {"mansion_level": 1}}})";
  }
  ASSERT_TRUE(game.WriteSave(Returning(2, 0)));
  game.Start();
  MansionRun run(game);
  ASSERT_TRUE(run.AtHome());
  run.Tap(run.MenuScreen<screens::HomePresenter>()->View()->PlayImage());
  ASSERT_TRUE(game.Until([&game] { return game.Gameplay() && game.Gameplay()->IsEnter(); }));
  game.Frames(60);
  // The level is won as its last command would win it.
  framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
  std::shared_ptr<screens::LevelCompletePresenter> complete;
  ASSERT_TRUE(game.Until(
      [&] {
        // The class looks only into the menu and the mansion scene, so the gameplay scene's
        // presenter is fetched here by hand, again on each try.
        level::GameplayScene* gameplay = game.Gameplay();
        auto* presenter = gameplay ? gameplay->ScenePresenter() : nullptr;
        complete = presenter && presenter->HasViewPresenter<screens::LevelCompletePresenter>()
                       ? presenter->GetViewPresenter<screens::LevelCompletePresenter>()
                       : nullptr;
        return complete && complete->IsShowing();
      },
      60 * 120))
      << "level 2 is won";
  ASSERT_NE(complete->View(), nullptr);
  // A tap goes to a point and not to an object, so a hidden button has to be ruled out before its
  // place is tapped.
  ASSERT_TRUE(complete->View()->MansionButton()->Owner()->ActiveInHierarchy());
  run.Tap(complete->View()->MansionButton());
  ASSERT_TRUE(game.Until([&run] { return run.SceneMansion() && run.SceneMansion()->IsShowing(); }));
  auto mansion = run.SceneMansion();
  EXPECT_TRUE(mansion->View()->GetActiveNextLevelButton());
  // ActiveSelf reads the button's own flag, so this shows that the button itself is switched off
  // and not merely a parent of it. In the menu's mansion the same button leads home.
  EXPECT_FALSE(mansion->View()->HomeButton()->Owner()->ActiveSelf());
}

} // namespace
