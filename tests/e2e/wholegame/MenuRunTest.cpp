// A returning player goes through every menu screen with taps, across restarts of the
// whole game: buys and wears a skin, plays in it, turns the sound off, changes the
// language and replays an earlier level.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WholeGame.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/RectTransform.h"
#include "framework/localization/Language.h"
#include "game/scenes/MenuScene.h"
#include "screens/home/HomePresenter.h"
#include "screens/home/MenuPresenter.h"
#include "screens/language/SelectLanguagePresenter.h"
#include "screens/levelselect/SelectLevelPresenter.h"
#include "screens/settings/SettingPresenter.h"
#include "screens/shop/ClaimButtons.h"
#include "screens/shop/SkinPanel.h"
#include "screens/shop/SkinPresenter.h"

namespace {

// Takes one player through three runs on the same saved data: the first makes choices in the shop,
// the settings and the language screen, the second checks that they were kept and plays a level
// with them, the third replays an earlier level. The class looks screens up from the current scene
// and taps their buttons at their place on the display. The steps build on one another, so a
// changed price or choice early on alters what later runs must find. Presenters held from one run
// must be fetched again in the next.
class MenuRun {
public:
  explicit MenuRun(testsupport::WholeGame& game) : game_(game) {}

  // Null before the context is initialized and in scenes other than the menu, so it can be polled
  // while scenes change.
  game::MenuScene* Menu() const {
    game::GameContext* context = game_.Context();
    return context && context->IsInitialized() ? dynamic_cast<game::MenuScene*>(&context->CurrentSceneController())
                                               : nullptr;
  }
  // Gives null at whichever step fails: no menu scene, a presenter of another type, or no such
  // screen in it.
  template <class T> std::shared_ptr<T> Screen() const {
    game::MenuScene* menu = Menu();
    auto* presenter = menu ? dynamic_cast<screens::MenuPresenter*>(menu->ScenePresenter()) : nullptr;
    return presenter && presenter->HasViewPresenter<T>() ? presenter->GetViewPresenter<T>() : nullptr;
  }
  // Waits for the view too, because Home() hands it out for immediate use.
  bool AtHome() {
    return game_.Until([this] {
      auto home = Screen<screens::HomePresenter>();
      return home && home->IsShowing() && home->View();
    });
  }
  // The point tapped is the centre, taken from two opposite corners. What the tap hits depends on
  // what lies there, so the object's screen has to be showing.
  void Tap(const engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    const auto corners = object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    game_.Tap((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    game_.Frames(2);
  }
  // Stops at a null component before Owner() is called on it, which also covers a button that a
  // search did not find.
  template <class C> void Tap(const C* component) {
    ASSERT_NE(component, nullptr);
    Tap(component->Owner());
  }
  // Does not check for null, so it is valid only after AtHome() has succeeded in the current run.
  screens::HomeView* Home() const { return Screen<screens::HomePresenter>()->View(); }
  int Coins() const { return game_.Context()->CurrencyRepo().GetCurrency(game::CurrencyType::Gold)->TotalAmount(); }

private:
  testsupport::WholeGame& game_;
};

// The skins worn by every skeleton of the active scene.
std::vector<std::string> WornSkins(testsupport::WholeGame& game) {
  std::vector<std::string> skins;
  engine::Scene* scene = game.Runtime().Engine().Scenes().ActiveScene();
  if (!scene) return skins;
  for (engine::GameObject* root : scene->RootObjects()) {
    // Inactive objects are included, so a character that is not yet visible counts too.
    for (auto* animation : root->GetComponentsInChildren<engine::skeleton::SkeletonAnimation>(true)) {
      // A skeleton that is not set up yet, or has no skin, is passed over. Names may repeat when
      // several skeletons wear the same skin.
      if (animation->GetSkeleton() && animation->GetSkeleton()->GetSkin())
        skins.push_back(animation->GetSkeleton()->GetSkin()->Name());
    }
  }
  return skins;
}

// 800 gold covers the 500 that the skin costs, and stage 3 leaves earlier levels to replay. The
// array call makes the single currency entry a list element explicitly.
nlohmann::ordered_json ReturningPlayer() {
  return {{"SessionCount", 4},
          {"CurrentStageId", 3},
          {"LanguageCurrent", "English"},
          {"FirstSetLanguageOK", true},
          {"IsDailyRewardsClaim", true},
          {"CurrencySaves", nlohmann::ordered_json::array({{{"Type", "Gold"}, {"Amount", 800}}})}};
}

TEST(MenuRun, AReturningPlayerUsesEveryMenuScreenAndTheChoicesStayAcrossRestarts) {
  testsupport::WholeGame game;
  ASSERT_TRUE(game.WriteSave(ReturningPlayer()));
  MenuRun run(game);

  // First run: the shop, the settings, the language.
  game.Start();
  ASSERT_TRUE(run.AtHome()) << "a returning player starts at home";
  EXPECT_EQ(run.Coins(), 800);

  run.Tap(run.Home()->SkinButton());
  auto shop = run.Screen<screens::SkinPresenter>();
  ASSERT_TRUE(shop->IsShowing());
  screens::SkinPreview* ninja = nullptr;
  // The skin is found by its id and not by its place in the panel, so the order of the cells does
  // not matter.
  for (const auto& cell : shop->View()->GetSkinPanel()->SkinPreviews()) {
    if (cell->SkinData()->Id() == "1") ninja = cell.Get();
  }
  ASSERT_NE(ninja, nullptr);
  screens::CoinButton* price = nullptr;
  // A skin can be claimed through different kinds of button; the cast keeps the one paid in coins.
  // If there is none, price stays null and Tap records the failure.
  for (const auto& button : ninja->ClaimButtons()) {
    if (auto* coin = dynamic_cast<screens::CoinButton*>(button.Get())) price = coin;
  }
  run.Tap(price);
  // The skin costs 500: 800 - 500 = 300.
  EXPECT_EQ(run.Coins(), 300);
  EXPECT_EQ(shop->View()->CharacterSkeleton()->GetSkeleton()->GetSkin()->Name(), "Ninja");
  run.Tap(shop->View()->CloseButton());
  ASSERT_TRUE(run.AtHome());
  // The home screen has its own skeleton, so it has to take over the new skin as well as the
  // shop's preview.
  EXPECT_EQ(run.Home()->PlayerSkeleton()->GetSkeleton()->GetSkin()->Name(), "Ninja");

  run.Tap(run.Home()->SettingButton());
  auto settings = run.Screen<screens::SettingPresenter>();
  ASSERT_TRUE(settings->IsShowing());
  run.Tap(settings->View()->SoundToggle());
  EXPECT_FLOAT_EQ(engine::Audio::Current()->BusVolume(engine::Audio::SfxBus), 0.0f);
  run.Tap(settings->View()->CloseButton());
  ASSERT_TRUE(run.AtHome());

  run.Tap(run.Home()->LanguageButton());
  auto language = run.Screen<screens::SelectLanguagePresenter>();
  ASSERT_TRUE(language->IsShowing());
  // The list has to be opened by its header before one of its entries can be tapped.
  run.Tap(language->View()->DropDown()->Header());
  // Entry 2, the third, is French, as the label below and the saved language in the second run
  // confirm.
  run.Tap(language->View()->ButtonLevels()[2]->GetButton());
  EXPECT_EQ(language->View()->TextLabel()->GetText(), "Choisir la langue") << "at once";
  run.Tap(language->View()->ButtonPlay());
  ASSERT_TRUE(run.AtHome());

  // Second run: everything chosen is still there; Play starts the current level in the skin.
  game.Restart();
  ASSERT_TRUE(run.AtHome());
  EXPECT_EQ(run.Coins(), 300) << "the purchase stays paid";
  EXPECT_EQ(game.Context()->PlayerData().SelectedSkinId, "1");
  EXPECT_FLOAT_EQ(engine::Audio::Current()->BusVolume(engine::Audio::SfxBus), 0.0f) << "the sound starts off";
  EXPECT_EQ(game.Context()->PlayerData().LanguageCurrent, framework::Language::French);
  run.Tap(run.Home()->SettingButton());
  // Fetched again, since the presenter from the first run does not belong to the restarted game.
  settings = run.Screen<screens::SettingPresenter>();
  EXPECT_EQ(settings->View()->TextLabel()->GetText(), "Paramètres");
  // The toggle is checked apart from the bus volume: the sound could be off while the switch still
  // showed it as on.
  EXPECT_FALSE(settings->View()->SoundToggle()->IsOn());
  run.Tap(settings->View()->CloseButton());
  ASSERT_TRUE(run.AtHome());
  run.Tap(run.Home()->PlayImage());
  ASSERT_TRUE(game.Until([&game] { return game.Gameplay() != nullptr; }));
  EXPECT_EQ(game.Context()->LevelProgression().CurrentStageId(), 3);
  // One skeleton in the skin is enough, since the others in the level may wear skins of their own.
  const auto wearsNinja = [&game] {
    const std::vector<std::string> worn = WornSkins(game);
    return std::find(worn.begin(), worn.end(), "Ninja") != worn.end();
  };
  // Polled, because the level's skeletons may not be there yet when the scene first appears. On
  // failure the message lists the skins that were found.
  EXPECT_TRUE(game.Until(wearsNinja, 600)) << ::testing::PrintToString(WornSkins(game));

  // Third run: level select replays level 1.
  game.Restart();
  ASSERT_TRUE(run.AtHome());
  run.Tap(run.Home()->LevelButton());
  auto levels = run.Screen<screens::SelectLevelPresenter>();
  ASSERT_TRUE(levels->IsShowing());
  // Buttons count from 0 and levels from 1, so entry 0 opens level 1.
  run.Tap(levels->View()->Buttons()[0]->GetButton());
  ASSERT_TRUE(game.Until([&game] { return game.Gameplay() != nullptr; }));
  // The current stage follows the replayed level, although the save stood at 3.
  EXPECT_EQ(game.Context()->LevelProgression().CurrentStageId(), 1);
}

} // namespace
