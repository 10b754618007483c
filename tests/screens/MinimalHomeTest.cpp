/*
 * Boots the game context with a saved player or none, opens the menu scene and checks the small
 * home screen: its caption, its coin counter, its Play button and how it copes with a faulty view
 * template. The fixture registers the scenes before the boot, and a test then writes its save,
 * boots and loads the menu, in that order. Nothing moves by itself: scene changes and taps advance
 * only as the harness is told to run frames. Taps are queued as finger events at a screen point,
 * and an entry into gameplay is seen through a global counter.
 */
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/FingerEvent.h"
#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ServiceLocator.h"
#include "framework/context/SceneData.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/dialogs/DialogComponents.h"
#include "framework/localization/ILocalizationService.h"
#include "framework/localization/Language.h"
#include "framework/transitions/NullLoadingScene.h"
#include "framework/transitions/NullSceneTransition.h"
#include "framework/utils/StringNumber.h"
#include "game/context/GameContext.h"
#include "game/scenes/MenuScene.h"
#include "screens/common/CommonScreenComponents.h"
#include "screens/common/SceneRoutes.h"
#include "screens/home/MenuSceneContent.h"
#include "screens/home/MenuScenePresenter.h"
#include "screens/home/MinimalHomePresenter.h"
#include "support/GameContextHarness.h"
#include "support/ScreenComponents.h"
#include "support/TempDir.h"

namespace screens {
namespace {

// Global because the stub that raises it is created by the scene loader, out of the test's reach.
// SetUp sets it back to 0, so the tests do not see each other's entries.
int g_gameplayEntries = 0;

class GameplayStub : public framework::BaseSceneController<game::GameContext> {
public:
  // Asks for nothing, so entering this scene needs no gameplay assets.
  void RequestAssets() override {}

protected:
  void OnEnter() override { ++g_gameplayEntries; }
};

// Makes the entry that ties a scene name to its controller type, for the list given to
// SetSceneData.
template <class T> std::shared_ptr<const framework::SceneData> SceneOf(const char* name) {
  return testsupport::GameContextHarness::SceneEntry<T>(name);
}

// The game context booted on the shipped assets, with the menu scene put together by
// BuildMenuScene and a gameplay scene that only counts its entries. Fingers go through
// the UI's event system, as a player's would.
class MinimalHomeTest : public ::testing::Test {
protected:
  // Only prepares. The boot is left to the tests, so that they can write a save before it or
  // change the language or the templates after it.
  void SetUp() override {
    testsupport::RegisterScreenComponents();
    // The routes are static and outlive the fixture, so they are set again for each test, also
    // after one that has cleared them.
    SceneRoutes::Set<GameplayStub, game::MenuScene>();
    g_gameplayEntries = 0;
    auto source = std::make_unique<engine::QueuedInputSource>();
    // Taken before the move, since the unique_ptr is empty afterwards. The pointer does not own
    // the source.
    queue = source.get();
    fingers.SetSource(std::move(source));
    // Stored now and run by the harness later, so it has to be in place before Boot. The names
    // Gameplay and Menu are the same as those registered with the loader below.
    h.options().extra = [](engine::Scene&, game::GameContext& context) {
      context.SetSceneData({SceneOf<testsupport::IdleScene>("Boot"), SceneOf<GameplayStub>("Gameplay"),
                            SceneOf<game::MenuScene>("Menu")});
    };
    // Builds the scene with the same function the game's menu uses, so the tests cover its content
    // and not a copy.
    h.loader.Register("Menu", [](engine::Scene& scene) { BuildMenuScene(scene); });
    h.loader.Register("Gameplay",
                      [](engine::Scene& scene) { scene.CreateGameObject("Gameplay")->AddComponent<GameplayStub>(); });
  }

  // A save must be written before this call, since the boot comes first here.
  void BootAndOpenTheMenu() {
    ASSERT_TRUE(h.Boot());
    OpenTheMenu();
  }
  void OpenTheMenu() {
    h.context->LoadSceneAsync<game::MenuScene>();
    // LoadSceneAsync only starts the change. Until it is done another controller is current and
    // Menu() gives null, so both conditions are needed.
    ASSERT_TRUE(FramesUntil([this] { return Menu() && Menu()->IsEnter(); })) << "the menu scene is entered";
    // The labels' localizers start on the next frame.
    h.Frames(2);
  }

  // Asks the condition before running a frame, so one already met costs none, and gives up after
  // 600 frames. The condition is evaluated once more for the result, so it must be fit to be asked
  // repeatedly.
  template <class F> bool FramesUntil(F done) {
    for (int i = 0; i < 600 && !done(); ++i)
      h.Frames(1);
    return done();
  }

  // Null while a scene other than the menu is current, which the waiting loops and the helpers
  // below rely on.
  game::MenuScene* Menu() const { return dynamic_cast<game::MenuScene*>(&h.context->CurrentSceneController()); }
  MenuScenePresenter* Presenter() const {
    game::MenuScene* menu = Menu();
    return menu ? dynamic_cast<MenuScenePresenter*>(menu->ScenePresenter()) : nullptr;
  }
  // Null at any missing step is passed on, as in View, so a test can check that the home screen is
  // absent without crashing.
  MinimalHomePresenter* Home() const {
    MenuScenePresenter* presenter = Presenter();
    return presenter ? presenter->Home().get() : nullptr;
  }
  MinimalHomeView* View() const {
    MinimalHomePresenter* home = Home();
    return home ? home->View() : nullptr;
  }
  // A missing view or text gives an empty string, so a comparison fails with a readable message
  // instead of a crash.
  std::string Caption() const {
    MinimalHomeView* view = View();
    return view && view->LevelText() ? view->LevelText()->GetText() : "";
  }
  // The text is looked up under the button by the child name Label, so renaming that child in the
  // template makes this return an empty string.
  std::string PlayLabel() const {
    MinimalHomeView* view = View();
    engine::ui::Button* play = view ? view->PlayButton() : nullptr;
    engine::Transform* label = play ? play->GetTransform()->Find("Label") : nullptr;
    auto* text = label ? label->Owner()->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->GetText() : "";
  }

  // `taps` times a finger down and up at the middle of the button, a frame for each.
  void Tap(engine::ui::Button* button, int taps = 1) {
    ASSERT_NE(button, nullptr);
    // The screen canvas is placed on the screen when it is first drawn or raycast.
    engine::ui::EventSystem::RaycastTop({0, 0});
    // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 200) and
    // (300, 260) give (200, 230).
    auto corners = button->Owner()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const engine::Vec2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    // The ray must hit the button's own object. Another object on top, even a child of the button,
    // fails here instead of silently swallowing the tap.
    ASSERT_EQ(engine::ui::EventSystem::RaycastTop(at), button->Owner()) << "nothing covers the button";
    // The button may be gone after the first tap; only the screen point is used from here.
    for (int i = 0; i < taps; ++i) {
      // Down and up each get a frame of their own, so the event system handles the press before
      // the release.
      queue->Push({0, engine::FingerPhase::Down, at});
      h.Frames(1);
      queue->Push({0, engine::FingerPhase::Up, at});
      h.Frames(1);
    }
  }

  // The order of these members matters: fingers is built from the engine in h, and events from
  // fingers. They are destroyed in reverse, so nothing outlives what it refers to.
  testsupport::GameContextHarness h;
  engine::Fingers fingers{h.engine};
  engine::ui::EventSystem events{fingers};
  engine::QueuedInputSource* queue = nullptr;
};

// ---------------------------------------------------------------- what the player sees

struct CaptionCase {
  const char* name;
  // The saved player, or none for a first start.
  std::optional<nlohmann::ordered_json> save;
  // The language in force when the menu opens.
  framework::Language before;
  const char* caption;
  const char* playLabel;
};
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

class MinimalHomeCaptionTest : public MinimalHomeTest, public ::testing::WithParamInterface<CaptionCase> {};

// Each inner list is a pair starting with a string, which makes the JSON library build an object
// and not an array.
nlohmann::ordered_json Player(int stage, const char* language) {
  return {{"SessionCount", 2}, {"CurrentStageId", stage}, {"LanguageCurrent", language}, {"FirstSetLanguageOK", true}};
}

TEST_P(MinimalHomeCaptionTest, TheCaptionNamesTheStageInThePlayersLanguage) {
  // Without a save the boot is that of a first start, for which the expected caption is level 1 in
  // English.
  if (GetParam().save) {
    ASSERT_TRUE(h.WriteSave(*GetParam().save));
  }
  ASSERT_TRUE(h.Boot());
  auto service = framework::ServiceLocator::GetService<framework::ILocalizationService>();
  ASSERT_NE(service, nullptr);
  // Set after the boot and before the menu opens, to a language other than the expected one in
  // each case. The caption can be right only if opening the menu brings in the player's language.
  service->SetLanguage(GetParam().before);
  OpenTheMenu();
  ASSERT_NE(View(), nullptr);
  EXPECT_TRUE(Home()->IsShowing());
  EXPECT_TRUE(View()->IsShowing());
  EXPECT_EQ(Caption(), GetParam().caption);
  EXPECT_EQ(PlayLabel(), GetParam().playLabel);
  ASSERT_NE(View()->TitleText(), nullptr);
  EXPECT_EQ(View()->TitleText()->GetText(), "kelvra");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MinimalHomeCaptionTest,
    ::testing::Values(
        CaptionCase{"English", Player(3, "English"), framework::Language::French, "LEVEL 3", "Play"},
        CaptionCase{"French", Player(3, "French"), framework::Language::English, "NIVEAU 3", "Jouer"},
        // Upper case beyond ASCII: À and Í.
        CaptionCase{"Vietnamese", Player(3, "Vietnamese"), framework::Language::English, "MÀN 3", "Chơi"},
        CaptionCase{"Portuguese", Player(3, "Portuguese"), framework::Language::English, "NÍVEL 3", "Jogar"},
        CaptionCase{"SpanishLastLevel", Player(6, "Spanish"), framework::Language::English, "NIVEL 6", "Jugar"},
        CaptionCase{"FirstStart", std::nullopt, framework::Language::French, "LEVEL 1", "Play"}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

TEST_F(MinimalHomeTest, TheCoinCounterShowsThePlayersGoldBesideTheHomeScreen) {
  ASSERT_TRUE(h.WriteSave(Player(3, "English")));
  BootAndOpenTheMenu();
  MenuScenePresenter* presenter = Presenter();
  ASSERT_NE(presenter, nullptr);
  ASSERT_NE(presenter->Coins(), nullptr);
  EXPECT_TRUE(presenter->Coins()->IsShowing());
  ASSERT_NE(presenter->Coins()->View(), nullptr);
  game::Currency* gold = h.context->CurrencyRepo().GetCurrency(game::CurrencyType::Gold);
  ASSERT_NE(gold, nullptr);
  // The expected text comes from the player's own currency entry, so the test holds for whatever
  // amount the game starts with.
  EXPECT_EQ(presenter->Coins()->View()->CoinText()->GetText(), framework::StringNumber::IntToText(gold->TotalAmount()));
  ASSERT_NE(engine::Camera::Main(), nullptr) << "the scene has its camera";
}

TEST_F(MinimalHomeTest, ALanguageChangedWhileHomeShowsRewritesTheCaption) {
  ASSERT_TRUE(h.WriteSave(Player(3, "English")));
  BootAndOpenTheMenu();
  ASSERT_EQ(Caption(), "LEVEL 3");
  auto service = framework::ServiceLocator::GetService<framework::ILocalizationService>();
  ASSERT_NE(service, nullptr);
  service->SetLanguage(framework::Language::French);
  // No frame runs between the change and this check, so the caption must be rewritten within
  // SetLanguage itself.
  EXPECT_EQ(Caption(), "NIVEAU 3");
  EXPECT_EQ(PlayLabel(), "Jouer");
}

// ---------------------------------------------------------------- Play

TEST_F(MinimalHomeTest, TappingPlayEntersTheGameplaySceneAtTheCurrentLevel) {
  ASSERT_TRUE(h.WriteSave(Player(3, "English")));
  BootAndOpenTheMenu();
  ASSERT_NE(View(), nullptr);
  Tap(View()->PlayButton());
  ASSERT_TRUE(FramesUntil([] { return g_gameplayEntries > 0; }));
  // The wait ends at the first entry, and the stage of the save is then still 3.
  EXPECT_EQ(g_gameplayEntries, 1);
  EXPECT_EQ(h.context->LevelProgression().CurrentStageId(), 3) << "Play changes no level";
}

TEST_F(MinimalHomeTest, ASecondTapWhileTheSceneChangesLoadsNothingMore) {
  ASSERT_TRUE(h.WriteSave(Player(3, "English")));
  BootAndOpenTheMenu();
  ASSERT_NE(View(), nullptr);
  // Whatever is left of the screen at the second tap, it asks for no second change.
  Tap(View()->PlayButton(), 2);
  ASSERT_TRUE(FramesUntil([] { return g_gameplayEntries > 0; }));
  // Runs on after the first entry, so that a second load started by the extra tap would have time
  // to raise the counter.
  h.Frames(120);
  EXPECT_EQ(g_gameplayEntries, 1);
}

TEST_F(MinimalHomeTest, WithoutAGameplayRoutePlayLogsAndTheMenuStays) {
  ASSERT_TRUE(h.WriteSave(Player(3, "English")));
  BootAndOpenTheMenu();
  // Cleared only now, with the menu already open, so that it is the tap on Play that meets the
  // missing route.
  SceneRoutes::Clear();
  engine::LogCapture log;
  Tap(View()->PlayButton());
  // Long enough for a scene change to show if one had been started.
  h.Frames(120);
  EXPECT_EQ(g_gameplayEntries, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No gameplay scene"));
  EXPECT_NE(Menu(), nullptr);
}

// ---------------------------------------------------------------- a bad view template

struct BrokenViewCase {
  const char* name;
  // Run after the boot and before the menu loads. The empty folder is used only by the case that
  // takes the templates away.
  std::function<void(const testsupport::TempDir& empty)> arrange;
  const char* error;
  // The coin counter comes from another template.
  bool coinsShow;
};
void PrintTo(const BrokenViewCase& c, std::ostream* os) { *os << c.name; }

class MinimalHomeBrokenViewTest : public MinimalHomeTest, public ::testing::WithParamInterface<BrokenViewCase> {};

// Puts the text in the place of the shipped home template, under the same path, so it must run
// before the menu is loaded.
void MountView(const char* text) {
  ASSERT_TRUE(engine::Resources::Mount(std::string(MinimalHomePresenter::kViewTemplate) + ".json", text));
}

TEST_P(MinimalHomeBrokenViewTest, TheMenuIsStillEnteredAndTheFaultIsLogged) {
  ASSERT_TRUE(h.WriteSave(Player(3, "English")));
  ASSERT_TRUE(h.Boot());
  testsupport::TempDir empty;
  // The boot has already used the shipped assets, so only the loading of the menu meets the fault.
  GetParam().arrange(empty);
  engine::LogCapture log;
  h.context->LoadSceneAsync<game::MenuScene>();
  ASSERT_TRUE(FramesUntil([this] { return Menu() && Menu()->IsEnter(); }));
  h.Frames(60);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().error)) << GetParam().error;
  ASSERT_NE(Presenter(), nullptr);
  // A counter that does not exist and one that is hidden both count as not showing.
  EXPECT_EQ(Presenter()->Coins() != nullptr && Presenter()->Coins()->IsShowing(), GetParam().coinsShow);
  EXPECT_EQ(View(), nullptr);
}

// Pointing the root to an empty folder also takes away the coin counter's template, hence false in
// the first case. The other two replace only the home view's template, so the counter still shows.
INSTANTIATE_TEST_SUITE_P(
    Templates, MinimalHomeBrokenViewTest,
    ::testing::Values(
        BrokenViewCase{"Missing", [](const testsupport::TempDir& empty) { engine::Resources::SetRoot(empty.Path()); },
                       "Home view could not be made", false},
        BrokenViewCase{"NotJson", [](const testsupport::TempDir&) { MountView("{ \"name\": "); },
                       "Home view could not be made", true},
        BrokenViewCase{"WithoutTheView",
                       [](const testsupport::TempDir&) {
                         // Valid JSON that builds an object but has no view component on it, so
                         // the fault is found at a later step and logged with another message.
                         MountView(R"({"name": "MinimalHomeView",
                                      "components": [{"type": "RectTransform"}, {"type": "Canvas"}]})");
                       },
                       "View does not exist MinimalHomeView", true}),
    [](const ::testing::TestParamInfo<BrokenViewCase>& info) { return std::string(info.param.name); });

TEST_F(MinimalHomeTest, AViewWithoutItsPlayButtonSaysSoAndStillShowsTheCaption) {
  ASSERT_TRUE(h.WriteSave(Player(3, "English")));
  ASSERT_TRUE(h.Boot());
  // playBut names a child Play, but the only child is Level, so the reference to the button stays
  // null while the one to the caption is found.
  MountView(R"({"name": "MinimalHomeView",
               "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                              {"type": "MinimalHomeView", "levelText": "Level", "playBut": "Play"}],
               "children": [{"name": "Level", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})");
  // Capture starts before the load, because the message is logged while the menu is being entered.
  engine::LogCapture log;
  h.context->LoadSceneAsync<game::MenuScene>();
  ASSERT_TRUE(FramesUntil([this] { return Menu() && Menu()->IsEnter(); }));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Home view: no Play button"));
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->PlayButton(), nullptr);
  // The missing button does not stop the rest of the set-up: the caption still gets the stage from
  // the save.
  EXPECT_EQ(Caption(), "LEVEL 3");
}

} // namespace
} // namespace screens
