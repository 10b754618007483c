// The settings, language and level select screens of the menu, through the shipped
// templates and a player's taps.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/render/SpriteLoading.h"
#include "engine/storage/SaveFiles.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Toggle.h"
#include "framework/ServiceLocator.h"
#include "framework/localization/ILocalizationService.h"
#include "framework/localization/Language.h"
#include "game/save/GameSaveVer0.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/home/HomePresenter.h"
#include "screens/language/SelectLanguagePresenter.h"
#include "screens/levelselect/SelectLevelPresenter.h"
#include "screens/settings/SettingPresenter.h"
#include "services/vibration/IVibrationService.h"
#include "services/vibration/VibrationSimple.h"

namespace screens {
namespace {

using namespace menutest;

// Common base of the three groups below, each of which opens its screen from home with a tap.
class MenuScreensTest : public MenuTest {
protected:
  HomeView* Home() const { return Screen<HomePresenter>()->View(); }
  // Reads the save file again on each call, so a test can tell what has been written from what is
  // only in memory. A failed load fails the test but does not stop it.
  nlohmann::ordered_json SavedPlayer() const {
    nlohmann::ordered_json root;
    EXPECT_TRUE(engine::SaveFiles::Load("Save0", root, game::SaveSettingsVer0::SaveGameSettings()).Ok());
    return root["PlayerSave"];
  }
  static std::shared_ptr<framework::ILocalizationService> Localization() {
    return framework::ServiceLocator::GetService<framework::ILocalizationService>();
  }
};

// ---------------------------------------------------------------- settings

class SettingsTest : public MenuScreensTest {
protected:
  // ASSERT_TRUE can be used only in a function returning void, so the opened screen is left in a
  // member instead of being returned.
  void OpenSettings(const nlohmann::ordered_json& save) {
    OpenTheMenu(save);
    Tap(Home()->SettingButton());
    settings = Screen<SettingPresenter>();
    ASSERT_TRUE(settings && settings->IsShowing());
  }
  SettingView* View() const { return settings->View(); }
  // Null if the registered vibration service is of another type than VibrationSimple.
  std::shared_ptr<services::VibrationSimple> Vibration() const {
    return std::dynamic_pointer_cast<services::VibrationSimple>(
        framework::ServiceLocator::GetService<services::IVibrationService>());
  }

  // Lets the tests read the bus volumes without a sound device. It is built from the engine of the
  // base fixture, which is constructed earlier, and exists before SetUp runs, so it is already
  // there when the menu opens.
  engine::Audio audio{h.engine, std::make_unique<engine::NullAudioBackend>()};
  std::shared_ptr<SettingPresenter> settings;
};

// saveKey does two jobs: it names the entry in the saved player, and ServiceOn chooses the service
// to ask by it.
struct ToggleCase {
  const char* name;
  // A callback and not a pointer, since the view can be reached only after the test has opened the
  // screen.
  std::function<engine::ui::Toggle*(SettingView&)> toggle;
  const char* saveKey;
};
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class SettingsToggleTest : public SettingsTest, public ::testing::WithParamInterface<ToggleCase> {
protected:
  // What the switch governs, as the services see it: on or off.
  bool ServiceOn() const {
    const std::string key = GetParam().saveKey;
    // Full volume reads as 1.0 on a bus, so the middle value tells on from off without an exact
    // float comparison.
    if (key == "SoundVolume") return audio.BusVolume(engine::Audio::SfxBus) > 0.5f;
    if (key == "MusicVolume") return audio.BusVolume(engine::Audio::MusicBus) > 0.5f;
    // Any key other than the two volumes ends up here, so a case for a further setting needs its
    // own branch above.
    return Vibration()->IsEnabled();
  }
  bool SavedOn() const {
    // Copied, not bound by reference to the element: SavedPlayer returns a temporary that is gone
    // after this statement.
    const nlohmann::ordered_json value = SavedPlayer()[GetParam().saveKey];
    // Not written yet: a new player's "on".
    if (value.is_null()) return true;
    // Vibration is saved as a boolean and the volumes as numbers. Only exactly 100 counts as on,
    // so a saved 40 reads as off.
    return value.is_boolean() ? value.get<bool>() : value.get<float>() == 100.0f;
  }
};

// Follows one switch through two rounds of tap and close, comparing three places each time: the
// toggle itself, the service and the save file.
TEST_P(SettingsToggleTest, ATapSwitchesTheServiceAtOnceAndTheSaveOnClose) {
  OpenSettings(Player(3));
  engine::ui::Toggle* toggle = GetParam().toggle(*View());
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->IsOn()) << "a new player has every switch on";
  EXPECT_TRUE(ServiceOn());

  Tap(toggle);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(ServiceOn()) << "at once";
  // Also holds when the key is not in the file yet, because SavedOn takes a missing entry for on.
  EXPECT_TRUE(SavedOn()) << "nothing is saved before the close";

  Tap(View()->CloseButton());
  EXPECT_FALSE(settings->IsShowing());
  EXPECT_TRUE(Screen<HomePresenter>()->IsShowing());
  EXPECT_FALSE(SavedOn());

  // Shown again, the switch reads the player's data; a second tap turns it back on.
  Tap(Home()->SettingButton());
  // The toggle pointer from before the close is used again, so this relies on the settings screen
  // being hidden and shown, not destroyed and rebuilt.
  EXPECT_FALSE(toggle->IsOn());
  Tap(toggle);
  EXPECT_TRUE(ServiceOn());
  Tap(View()->CloseButton());
  EXPECT_TRUE(SavedOn());
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SettingsToggleTest,
    ::testing::Values(ToggleCase{"Sound", [](SettingView& v) { return v.SoundToggle(); }, "SoundVolume"},
                      ToggleCase{"Music", [](SettingView& v) { return v.MusicToggle(); }, "MusicVolume"},
                      ToggleCase{"Vibration", [](SettingView& v) { return v.VibrationToggle(); }, "Vibration"}),
    [](const ::testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, SavedSettingsShowAsTheyWereAndAVolumeOtherThanFullShowsOff) {
  auto save = Player(3);
  save["SoundVolume"] = 0;
  // Neither silent nor full: it shows that the switch does not take just any volume above zero for
  // on.
  save["MusicVolume"] = 40;
  save["Vibration"] = false;
  OpenSettings(save);
  EXPECT_FALSE(View()->SoundToggle()->IsOn());
  EXPECT_FALSE(View()->MusicToggle()->IsOn());
  EXPECT_FALSE(View()->VibrationToggle()->IsOn());
  EXPECT_FALSE(Vibration()->IsEnabled());
  // Turned on, the volume is full, not the old 40.
  Tap(View()->MusicToggle());
  // The player's data counts volume from 0 to 100 and the bus from 0 to 1, so full is 100 here and
  // 1.0 on the next line.
  EXPECT_FLOAT_EQ(Context().PlayerData().MusicVolume, 100.0f);
  EXPECT_FLOAT_EQ(audio.BusVolume(engine::Audio::MusicBus), 1.0f);
}

TEST_F(SettingsTest, TheOnAndOffPicturesAndTheLabelsAreInTheCurrentLanguage) {
  OpenSettings(Player(3, "Spanish"));
  // The expected pictures are loaded by the Spanish path and their rectangles compared below, so
  // the test does not depend on two loads giving the same sprite object.
  const auto on = engine::LoadSpritesAt(LocalizationPathUI::Path(LocalizationPathUI::On, framework::Language::Spanish));
  const auto off =
      engine::LoadSpritesAt(LocalizationPathUI::Path(LocalizationPathUI::Off, framework::Language::Spanish));
  // front() on an empty vector is undefined, so the test must stop here if nothing was loaded.
  ASSERT_FALSE(on.empty());
  ASSERT_FALSE(off.empty());
  // The counts are checked first because the loops below would pass without looking at anything if
  // a list were empty.
  ASSERT_EQ(View()->ImagesOn().size(), 3u);
  ASSERT_EQ(View()->ImagesOff().size(), 3u);
  for (engine::ui::Image* image : View()->ImagesOn()) {
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->Rect(), on.front()->Rect());
  }
  for (engine::ui::Image* image : View()->ImagesOff()) {
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->Rect(), off.front()->Rect());
  }
  EXPECT_EQ(View()->TextLabel()->GetText(), "Ajustes");
  EXPECT_EQ(View()->TextSound()->GetText(), "Sonido");
}

// ---------------------------------------------------------------- language

class LanguageTest : public MenuScreensTest {
protected:
  // Taps the home screen's language button and keeps the opened screen in the member that View and
  // Marks read, so it has to run before them unless a test fills the member itself.
  void OpenLanguages(const nlohmann::ordered_json& save) {
    OpenTheMenu(save);
    Tap(Home()->LanguageButton());
    language = Screen<SelectLanguagePresenter>();
    ASSERT_TRUE(language && language->IsShowing());
  }
  SelectLanguageView* View() const { return language->View(); }
  // One entry per language button, in list order, true if at least one of the button's selection
  // objects is active. It asks for the object's own flag, and the tests also call it while the
  // list is closed.
  std::vector<bool> Marks() const {
    std::vector<bool> marks;
    for (const auto& button : View()->ButtonLevels()) {
      bool shown = false;
      for (engine::GameObject* mark : button->ObjectsSelected())
        shown = shown || mark->ActiveSelf();
      marks.push_back(shown);
    }
    return marks;
  }
  // Expects a closed list: the header works as a switch, so a tap on an open list would close it
  // and fail the assertion.
  void OpenTheList() {
    Tap(View()->DropDown()->Header());
    ASSERT_TRUE(View()->IsDown());
  }

  std::shared_ptr<SelectLanguagePresenter> language;
};

// The order checked here is the one the other tests count on: index 1 is Spanish and index 3
// Portuguese.
TEST_F(LanguageTest, TheListHoldsTheFiveLanguagesInOrderWithTheCurrentOneMarked) {
  OpenLanguages(Player(3, "French"));
  ASSERT_EQ(View()->ButtonLevels().size(), 5u);
  std::vector<std::string> labels;
  for (const auto& button : View()->ButtonLevels())
    labels.push_back(button->GetText()->GetText());
  EXPECT_EQ(labels, (std::vector<std::string>{"English", "Español", "Français", "Português", "Tiếng Việt"}));
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(View()->TextDown()->GetText(), "Français");
  EXPECT_FALSE(View()->IsDown()) << "the list starts closed";
}

// Checks two stages. The tap on a language changes the localization service and the texts on
// screen, and the confirm button then carries the choice into the player's data and the save.
TEST_F(LanguageTest, AChoiceSpeaksAtOnceAndOnlyTheConfirmKeepsIt) {
  OpenLanguages(Player(3));
  OpenTheList();
  Tap(View()->ButtonLevels()[1]->GetButton());
  EXPECT_EQ(Localization()->CurrentLanguage(), framework::Language::Spanish);
  EXPECT_EQ(View()->TextLabel()->GetText(), "Elegir idioma");
  EXPECT_EQ(View()->TextPlay()->GetText(), "Confirmar");
  EXPECT_EQ(View()->TextDown()->GetText(), "Español");
  EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false, false, false}));
  EXPECT_FALSE(View()->IsDown()) << "a choice closes the list";
  // The player's data and the save still hold English.
  EXPECT_EQ(Context().PlayerData().LanguageCurrent, framework::Language::English);
  // The save holds the language by its name, not as a number.
  EXPECT_EQ(SavedPlayer()["LanguageCurrent"], "English");

  // Confirming closes the screen, updates the player's data and writes the file, which the next
  // three checks follow in that order.
  Tap(View()->ButtonPlay());
  EXPECT_FALSE(language->IsShowing());
  EXPECT_EQ(Context().PlayerData().LanguageCurrent, framework::Language::Spanish);
  EXPECT_EQ(SavedPlayer()["LanguageCurrent"], "Spanish");
  // Home is back with its worded pictures in Spanish.
  ASSERT_TRUE(Screen<HomePresenter>()->IsShowing());
  const auto spanish =
      engine::LoadSpritesAt(LocalizationPathUI::Path(LocalizationPathUI::TapToStart, framework::Language::Spanish));
  // Guards the front() call on the next line.
  ASSERT_FALSE(spanish.empty());
  EXPECT_EQ(Home()->PlayImage()->GetSprite()->Rect(), spanish.front()->Rect());
}

TEST_F(LanguageTest, TheHeaderOpensAndClosesTheListAndTurnsTheArrow) {
  OpenLanguages(Player(3));
  engine::ui::DropDown* list = View()->DropDown();
  engine::GameObject* arrow = list->Arrow();
  ASSERT_NE(arrow, nullptr);
  // Read from the template instead of being assumed to be 1. Open is the same value with its sign
  // changed, which mirrors the arrow vertically: 1 becomes -1 and then 1 again.
  const float closed = arrow->GetTransform()->LocalScale().y;
  // The second round shows that closing restores the first state fully, so that the next opening
  // behaves the same.
  for (int i = 0; i < 2; ++i) {
    Tap(list->Header());
    EXPECT_TRUE(View()->IsDown());
    EXPECT_TRUE(list->Panel()->ActiveSelf());
    EXPECT_FLOAT_EQ(arrow->GetTransform()->LocalScale().y, -closed);
    Tap(list->Header());
    EXPECT_FALSE(View()->IsDown());
    EXPECT_FALSE(list->Panel()->ActiveSelf());
    EXPECT_FLOAT_EQ(arrow->GetTransform()->LocalScale().y, closed);
  }
}

TEST_F(LanguageTest, OpeningMarksTheSpokenLanguageEvenWhenTheSavedOneDiffers) {
  OpenTheMenu(Player(3));
  // Changed directly on the service with the menu already open, while the save says English. The
  // mark must therefore follow the service and not the player's data.
  Localization()->SetLanguage(framework::Language::Portuguese);
  Tap(Home()->LanguageButton());
  language = Screen<SelectLanguagePresenter>();
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(View()->TextDown()->GetText(), "Português");
}

// The replacement is checked in the player's data before the language screen is opened, so it
// cannot be that screen's doing.
TEST_F(LanguageTest, ASavedLanguageOutsideTheFiveBecomesEnglish) {
  OpenTheMenu(Player(3, "German"));
  EXPECT_EQ(Context().PlayerData().LanguageCurrent, framework::Language::English);
  Tap(Home()->LanguageButton());
  language = Screen<SelectLanguagePresenter>();
  EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, false, false}));
}

// ---------------------------------------------------------------- level select

class LevelSelectTest : public MenuScreensTest {
protected:
  // The save's stage decides which buttons are passed, current and locked, so each test passes the
  // stage its expectations are built on.
  void OpenLevels(const nlohmann::ordered_json& save) {
    OpenTheMenu(save);
    Tap(Home()->LevelButton());
    levels = Screen<SelectLevelPresenter>();
    ASSERT_TRUE(levels && levels->IsShowing());
  }
  SelectLevelView* View() const { return levels->View(); }
  // 'P' passed, 'C' current, 'L' locked, '?' none or more than one look.
  std::string Looks() const {
    // One letter per button in level order, so a whole row can be compared as a single string and
    // a mismatch shows its position.
    std::string looks;
    for (const auto& button : View()->Buttons()) {
      const bool p = button->ImagePassed()->Enabled();
      const bool c = button->ImageCurrent()->Enabled();
      const bool l = button->ImageLock()->Enabled();
      // The booleans add up as integers, so the sum is 1 only if exactly one picture is enabled.
      // Passed and lock together give 2 and thus '?', which never occurs in Expected.
      looks += (p + c + l != 1) ? '?' : p ? 'P' : c ? 'C' : 'L';
    }
    return looks;
  }
  // Expected(4, 6) gives PPPPCL: four passed, one current and one locked. passed must be less than
  // total, since a negative count would turn into a huge string length.
  static std::string Expected(int passed, int total) {
    return std::string(passed, 'P') + "C" + std::string(total - passed - 1, 'L');
  }
  std::shared_ptr<SelectLevelPresenter> levels;
};

TEST_F(LevelSelectTest, OneButtonPerLevelWithTwoDigitLabelsAndTheLooksOfTheFurthestReached) {
  OpenLevels(Player(5));
  // The screen shows one button fewer than NumberOfLevels reports.
  const int count = Context().LevelProgression().NumberOfLevels() - 1;
  ASSERT_EQ(static_cast<int>(View()->Buttons().size()), count);
  for (int i = 0; i < count; ++i) {
    // Index 0 gives 01, index 8 gives 09 and index 9 gives 10, so the zero is added only below
    // ten.
    const std::string label = (i + 1 <= 9 ? "0" : "") + std::to_string(i + 1);
    EXPECT_EQ(View()->Buttons()[i]->TextLevel()->GetText(), label);
  }
  // With the player at level 5, the four levels before it are passed and the fifth is current.
  EXPECT_EQ(Looks(), Expected(4, count));
  EXPECT_EQ(View()->Label()->GetText(), "Select level");
}

TEST_F(LevelSelectTest, AnEarlierLevelPlaysAndTheFurthestReachedStays) {
  OpenLevels(Player(5));
  const int count = Context().LevelProgression().NumberOfLevels() - 1;
  // Index 1 is level 2, which lies before the player's level 5.
  Tap(View()->Buttons()[1]->GetButton());
  EXPECT_FALSE(levels->IsShowing());
  ASSERT_TRUE(FramesUntil([] { return g_gameplayEntries > 0; }));
  // Two values are kept apart: the stage being played becomes 2, while the furthest level reached
  // stays 5 and goes on deciding the looks.
  EXPECT_EQ(Context().LevelProgression().CurrentStageId(), 2);
  EXPECT_EQ(Context().LevelProgression().CurrentSelectLevelId(), 5);

  // Back in the menu, the looks are those of level 5 again.
  EnterTheMenu();
  Tap(Home()->LevelButton());
  // Fetched again because the menu was entered anew, and the pointer from before the gameplay
  // scene belongs to the earlier screen.
  levels = Screen<SelectLevelPresenter>();
  EXPECT_EQ(Looks(), Expected(4, count));
}

struct PressCase {
  const char* name;
  int button; // index from 0
  bool plays;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class LevelPressTest : public LevelSelectTest, public ::testing::WithParamInterface<PressCase> {};

// The player is at level 4, so indexes 0 to 3 may be played and the ones from 4 on are locked.
TEST_P(LevelPressTest, OnlyLevelsUpToTheFurthestReachedPlay) {
  OpenLevels(Player(4));
  Tap(View()->Buttons()[GetParam().button]->GetButton());
  // The result is ignored on purpose: for a locked button the wait should end without an entry,
  // and the next line decides for both kinds of case.
  FramesUntil([] { return g_gameplayEntries > 0; }, 300);
  EXPECT_EQ(g_gameplayEntries > 0, GetParam().plays);
  EXPECT_EQ(levels->IsShowing(), !GetParam().plays);
  // A press that plays sets the stage to index plus one, so the first button gives 1. A locked one
  // leaves it at the saved 4.
  EXPECT_EQ(Context().LevelProgression().CurrentStageId(), GetParam().plays ? GetParam().button + 1 : 4);
}

// Index 3 is the player's own level, the last that may be played, and index 4 the first locked
// one, so the two sides of the border are covered.
INSTANTIATE_TEST_SUITE_P(Buttons, LevelPressTest,
                         ::testing::Values(PressCase{"First", 0, true}, PressCase{"Current", 3, true},
                                           PressCase{"NextLocked", 4, false}, PressCase{"LastLocked", 5, false}),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

// Calls the handler directly, because the labels on the buttons start at 01 and no tap could send
// these texts. The first is not a number, and the second is one but lies below the first level.
TEST_F(LevelSelectTest, ALabelThatIsNoNumberIsLoggedAndChangesNothing) {
  OpenLevels(Player(4));
  engine::LogCapture log;
  levels->SelectLevelHandler("x1");
  levels->SelectLevelHandler("0");
  // Gives a scene change started by mistake time to show before the checks.
  h.Frames(30);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is no level"));
  EXPECT_TRUE(levels->IsShowing());
  EXPECT_EQ(g_gameplayEntries, 0);
  EXPECT_EQ(Context().LevelProgression().CurrentStageId(), 4);
}

} // namespace
} // namespace screens
