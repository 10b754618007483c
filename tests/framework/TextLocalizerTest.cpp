// Labels that follow the language, the string modifiers that reshape their text, keywords
// and the keyword catalogues.
#include "framework/text/TextLocalizer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "framework/ServiceLocator.h"
#include "framework/data/RSDAsset.h"
#include "framework/localization/LocalizationData.h"
#include "framework/localization/LocalizationService.h"
#include "framework/text/Keyword.h"
#include "framework/text/KeywordsConfig.h"
#include "framework/text/StringModifiers.h"
#include "framework/text/StringProcessor.h"
#include "framework/text/TextMeshLocalizer.h"
#include "support/ProcessState.h"
#include "support/SourceFile.h"

namespace textlocalizertest {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using framework::AppendModifier;
using framework::BaseStringModifier;
using framework::FirstCharUpperModifier;
using framework::Keyword;
using framework::Keywords;
using framework::KeywordsConfig;
using framework::Language;
using framework::LocalizationKey;
using framework::LocalizationKeys;
using framework::PrefixModifier;
using framework::StringProcessor;
using framework::TextLocalizerBase;
using framework::TitleCaseModifier;
using framework::UpperCaseModifier;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr float kFrame = 1.0f / 60.0f;

std::string FixtureDir() { return testsupport::SourcePath("tests/framework/fixtures/text").string(); }

std::string ReadFixture(const std::string& name) {
  return testsupport::ReadSourceFile("tests/framework/fixtures/text/" + name);
}

// Each test starts with a service built from Localization.json and registered under its interface,
// which is where the localizers find it. Members are destroyed in reverse order, so state_ goes
// first, while the service, the asset and the engine still exist.
class TextTest : public ::testing::Test {
protected:
  void SetUp() override {
    asset_.SetSheetDescriptions({{"UI", framework::LocalizationData::kTypeName}});
    asset_.SetCachedJsonData(ReadFixture("Localization.json"));
    // The sheet description and the JSON have to be in place before Init. A failed Init ends SetUp
    // here, and googletest then skips the test body, so no test runs with a null service_.
    ASSERT_TRUE(asset_.Init());
    service_ = std::make_shared<framework::LocalizationService>(asset_);
    framework::ServiceLocator::Register<framework::ILocalizationService>(service_);
  }

  void Frame() { engine_.Step(kFrame); }
  engine::GameObject* Make(const std::string& name) { return engine::CreateGameObject(name); }
  engine::ui::Text* MakeLabel(const std::string& name, const std::string& text) {
    engine::ui::Text* label = Make(name)->AddComponent<engine::ui::Text>();
    label->SetText(text);
    return label;
  }

  engine::Engine engine_;
  framework::RSDAsset asset_;
  std::shared_ptr<framework::LocalizationService> service_;
  testsupport::ProcessState state_;
};

// Both kinds of localizer behave alike; each test runs over both.
struct Kind {
  const char* name;
  // Returns the base pointer, so one loop body can drive both component types.
  std::function<TextLocalizerBase*(engine::GameObject*)> add;
};
const Kind kKinds[] = {
    {"TextLocalizer",
     [](engine::GameObject* o) -> TextLocalizerBase* { return o->AddComponent<framework::TextLocalizer>(); }},
    {"TextMeshLocalizer",
     [](engine::GameObject* o) -> TextLocalizerBase* { return o->AddComponent<framework::TextMeshLocalizer>(); }},
};

// ---------------------------------------------------------------- localizers

TEST_F(TextTest, AnUpperCasedLabelFollowsEveryLanguageChange) {
  for (const Kind& kind : kKinds) {
    // The text has to be set before the localizer is added, because the localizer takes its id
    // from the label it finds on its object.
    engine::ui::Text* label = MakeLabel(std::string(kind.name) + "Label", "Setting");
    TextLocalizerBase* localizer = kind.add(label->Owner());
    StringProcessor* processor = label->Owner()->AddComponent<StringProcessor>();
    processor->SetModifiers({label->Owner()->AddComponent<UpperCaseModifier>()});
    // The chain is wired before the first frame, so the text written by Start already passes
    // through the upper-case modifier.
    localizer->SetStringProcessor(processor);

    EXPECT_EQ(localizer->Id(), "Setting") << kind.name << ": the id comes from the label it is added to";
    EXPECT_EQ(localizer->TextComponent(), label) << kind.name;
    EXPECT_EQ(label->GetText(), "Setting") << kind.name << ": nothing changes before Start";

    Frame();
    EXPECT_EQ(label->GetText(), "SETTINGS") << kind.name;
    // No frame is stepped after the change: the localizer rewrites its label inside SetLanguage.
    // The accented letters must be upper-cased too, as in PARAMÈTRES.
    service_->SetLanguage(Language::French);
    EXPECT_EQ(localizer->Text(), "PARAMÈTRES") << kind.name;
    service_->SetLanguage(Language::Vietnamese);
    EXPECT_EQ(localizer->Text(), "CÀI ĐẶT") << kind.name;
    // Both kinds share one service, so English has to be restored or the next pass would not start
    // with "SETTINGS".
    service_->SetLanguage(Language::English);
  }
}

TEST_F(TextTest, ADestroyedLocalizerLeavesTheServiceAndItsLabelAlone) {
  for (const Kind& kind : kKinds) {
    engine::ui::Text* label = MakeLabel("Label", "before");
    // The localizer sits on its own object, apart from the label. Destroying its owner then leaves
    // the label alive, and its text can still be checked.
    TextLocalizerBase* localizer = kind.add(Make("Localizer"));
    localizer->SetTextComponent(label);
    localizer->SetId("Play");
    // Read after the component is added but before its first frame, so the extra listener counted
    // below must come from that frame and not from AddComponent.
    const std::size_t before = service_->ListenerCount();
    Frame();
    EXPECT_EQ(service_->ListenerCount(), before + 1) << kind.name;
    EXPECT_EQ(label->GetText(), "play now") << kind.name;

    // The frame after Destroy lets the removal finish. The listener count has to fall back to its
    // earlier value, otherwise the service would go on calling a localizer that is gone.
    engine::Destroy(localizer->Owner());
    Frame();
    EXPECT_EQ(service_->ListenerCount(), before) << kind.name;
    service_->SetLanguage(Language::French);
    EXPECT_EQ(label->GetText(), "play now") << kind.name;
    service_->SetLanguage(Language::English);
  }
}

TEST_F(TextTest, AnUnknownIdShowsTheServicesMissingText) {
  // The label's text doubles as the id, so the id that cannot be found is "NoSuchId". The result
  // is matched by two substrings, which leaves the rest of the wording free.
  engine::ui::Text* label = MakeLabel("Label", "NoSuchId");
  framework::TextLocalizer* localizer = label->Owner()->AddComponent<framework::TextLocalizer>();
  Frame();
  EXPECT_THAT(localizer->Text(), HasSubstr("Missing"));
  EXPECT_THAT(localizer->Text(), HasSubstr("NoSuchId"));
}

TEST_F(TextTest, SetupFaultsAreLoggedAndLeaveTheLabel) {
  {
    // Without a label.
    LogCapture log;
    framework::TextLocalizer* localizer = Make("Bare")->AddComponent<framework::TextLocalizer>();
    // The id is one the service knows, so the absent label is the one thing wrong. It must give a
    // single error, and Text() must return an empty string instead of failing.
    localizer->SetId("Play");
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(localizer->Text(), "");
  }
  {
    // Without a localization service.
    framework::ServiceLocator::Clear();
    engine::ui::Text* label = MakeLabel("Label", "Play");
    label->Owner()->AddComponent<framework::TextLocalizer>();
    // Capturing starts after the component is added, so the log holds what the frame writes.
    // ElementsAre with one matcher also fails if a second line appears.
    LogCapture log;
    Frame();
    EXPECT_THAT(log.Lines(),
                ElementsAre(::testing::Field(&LogCapture::Line::text, HasSubstr("no localization service"))));
    EXPECT_EQ(label->GetText(), "Play");
    // Destroyed while no service is registered, so the localizer's teardown is run in that state
    // as well.
    engine::Destroy(label->Owner());
    Frame();
  }
}

// ---------------------------------------------------------------- modifiers

TEST_F(TextTest, ModifiersReshapeText) {
  // Processing is called directly on the components, so neither a StringProcessor nor a frame is
  // needed. The host just gives them an object to live on.
  engine::GameObject* host = Make("Modifiers");
  auto* upper = host->AddComponent<UpperCaseModifier>();
  auto* invariantUpper = host->AddComponent<UpperCaseModifier>();
  invariantUpper->SetInvariant(true);
  auto* title = host->AddComponent<TitleCaseModifier>();
  auto* firstChar = host->AddComponent<FirstCharUpperModifier>();
  auto* append = host->AddComponent<AppendModifier>();
  append->SetAppendedText(" >");
  auto* prefix = host->AddComponent<PrefixModifier>();
  prefix->SetPrefix("< ");

  struct Case {
    const BaseStringModifier* modifier;
    const char* in;
    const char* out;
  };
  // The title and first-character modifiers also lower the letters they do not raise: "hELLO
  // wORLD" gives "Hello World" and "Hello world". An apostrophe starts no new word, a leading
  // space counts as the first character so " hi" stays as it is, and ß has no one-letter capital
  // here and is kept.
  const Case cases[] = {
      {title, "hELLO wORLD", "Hello World"},
      {title, "l'ÉTÉ à paris", "L'été À Paris"},
      {firstChar, "hELLO wORLD", "Hello world"},
      {firstChar, "éLAN vITAL", "Élan vital"},
      {firstChar, " hi", " hi"},
      {firstChar, "", ""},
      {upper, "straße café", "STRAßE CAFÉ"},
      {invariantUpper, "cài đặt", "CÀI ĐẶT"},
      {append, "next", "next >"},
      {prefix, "back", "< back"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.modifier->Processing(c.in), c.out) << c.in;
}

TEST_F(TextTest, AProcessorAppliesItsLiveModifiersInOrder) {
  engine::GameObject* host = Make("Processor");
  auto* processor = host->AddComponent<StringProcessor>();
  auto* prefix = host->AddComponent<PrefixModifier>();
  prefix->SetPrefix("x-");
  auto* upper = host->AddComponent<UpperCaseModifier>();
  auto* append = host->AddComponent<AppendModifier>();
  append->SetAppendedText("!");
  auto* doomed = host->AddComponent<AppendModifier>();
  doomed->SetAppendedText("?");

  struct Case {
    const char* what;
    StringProcessor::Modifiers modifiers;
    const char* out;
  };
  // Order matters: prefix then upper turns "ab" into "x-ab" and then "X-AB", while upper then
  // prefix gives "AB" and then "x-AB". Null and destroyed entries are skipped, and the modifiers
  // after them still run.
  const std::vector<Case> cases = {
      {"none", {}, "ab"},
      {"prefix, then upper", {prefix, upper}, "X-AB"},
      {"upper, then prefix", {upper, prefix}, "x-AB"},
      {"a missing entry between two", {prefix, nullptr, append}, "x-ab!"},
      {"a destroyed entry", {prefix, doomed, append}, "x-ab!"},
  };
  // Destroyed after the table is built, so the last case holds an entry that was valid when it was
  // stored. If it still ran, the result would be "x-ab?!".
  engine::DestroyImmediate(doomed);
  for (const Case& c : cases) {
    processor->SetModifiers(c.modifiers);
    EXPECT_EQ(processor->Process("ab"), c.out) << c.what;
  }
}

// ---------------------------------------------------------------- keywords

TEST(Keyword, NamesTheLastPartOfItsKeyUnderItsCategory) {
  struct Case {
    const char* key;
    const char* name;
    const char* category;
  };
  // The split is at the last slash: "Ui/Home/Play" has the name "Play" and the category "Ui/Home".
  // Without a slash the whole key is the name, and with a trailing slash the name is empty.
  // fullPath gives back the key unchanged.
  const Case cases[] = {
      {"Stats/Hp", "Hp", "Stats"},
      {"Home/Play", "Play", "Home"},
      {"Play", "Play", ""},
      {"Ui/Home/Play", "Play", "Ui/Home"},
      {"", "", ""},
      {"Stats/", "", "Stats"},
  };
  for (const Case& c : cases) {
    const Keyword keyword(c.key);
    EXPECT_EQ(keyword.ToString(), c.name) << c.key;
    EXPECT_EQ(keyword.category(), c.category) << c.key;
    EXPECT_EQ(keyword.fullPath(), c.key) << c.key;
    // Written as copy-initialisation, so this line compiles only while a std::string converts
    // implicitly to a LocalizationKey.
    const LocalizationKey key = std::string(c.key);
    EXPECT_EQ(key.ToString(), c.name) << c.key;
    EXPECT_EQ(key.category(), c.category) << c.key;
  }
  EXPECT_EQ(Keyword(), Keyword(""));
}

class KeywordCatalogueTest : public ::testing::Test {
protected:
  // The catalogues are kept in static state that outlives a test. Resetting on both sides stops a
  // cached one from leaking in from an earlier test or out to a later one.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    Keywords::ResetForTests();
    LocalizationKeys::ResetForTests();
  }
  testsupport::ProcessState state_;
};

TEST_F(KeywordCatalogueTest, EachCatalogueLoadsOnceFromItsOwnResource) {
  engine::Resources::SetRoot(FixtureDir());
  const auto keywords = Keywords::Config();
  ASSERT_NE(keywords, nullptr);
  // An assertion and not an expectation, because the lines below index up to element 2.
  ASSERT_EQ(keywords->keyWordCategories.size(), 3u);
  EXPECT_EQ(keywords->keyWordCategories[0].name, "Stats");
  EXPECT_TRUE(keywords->keyWordCategories[0].expanded);
  EXPECT_THAT(keywords->keyWordCategories[0].keywords, ElementsAre("Stats/Hp", "Stats/Atk"));
  EXPECT_FALSE(keywords->keyWordCategories[1].expanded);
  EXPECT_EQ(keywords->keyWordCategories[2].name, "") << "an empty category gets the defaults";
  EXPECT_THAT(keywords->keyWordCategories[2].keywords, IsEmpty());

  const auto keys = LocalizationKeys::Config();
  ASSERT_NE(keys, nullptr);
  ASSERT_EQ(keys->keyWordCategories.size(), 1u);
  EXPECT_THAT(keys->keyWordCategories[0].keywords, ElementsAre("Home/Play", "Home/Setting"));

  // Kept: a changed resource is not read again.
  engine::Resources::Mount("Config/KeywordsConfig.json", R"({"keyWordCategories": []})");
  // Compares the handles, not the contents: the second call must return the same object, although
  // the mounted text now describes an empty list.
  EXPECT_EQ(Keywords::Config(), keywords);
}

TEST_F(KeywordCatalogueTest, AMissingCatalogueIsLoggedAndLookedForAgainNextTime) {
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "kelvra-keywords-empty";
  std::filesystem::create_directories(empty);
  // With an empty directory as root, neither catalogue can be found on disk.
  engine::Resources::SetRoot(empty);
  {
    LogCapture log;
    EXPECT_EQ(Keywords::Config(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Config/KeywordsConfig"));
  }
  // The failed lookup above must not be remembered, so the next call finds this text. The entry
  // has a name alone, which is enough for it to load.
  engine::Resources::Mount("Config/KeywordsConfig.json", R"({"keyWordCategories": [{"name": "Late"}]})");
  const auto keywords = Keywords::Config();
  ASSERT_NE(keywords, nullptr);
  EXPECT_EQ(keywords->keyWordCategories[0].name, "Late");
  EXPECT_EQ(LocalizationKeys::Config(), nullptr) << "the other catalogue is a resource of its own";
  std::filesystem::remove_all(empty);
}

TEST_F(KeywordCatalogueTest, TextThatIsNoCatalogueGivesNothing) {
  // The cases go wrong at different depths: the root is not an object, the list is absent or not a
  // list, an entry is not an object, a field has the wrong type, or the text does not parse. One
  // bad value, such as the 2 in "keywords", rejects the whole catalogue.
  const char* cases[] = {
      "[]",
      "{}",
      R"({"keyWordCategories": 3})",
      R"({"keyWordCategories": [1]})",
      R"({"keyWordCategories": [{"name": 1}]})",
      R"({"keyWordCategories": [{"expanded": "yes"}]})",
      R"({"keyWordCategories": [{"keywords": ["a", 2]}]})",
      "not json",
  };
  for (const char* text : cases) {
    // Clears the cache between cases, so a catalogue accepted by mistake in one case cannot be
    // what the next one returns.
    Reset();
    engine::Resources::Mount("Config/LocalizationKeysConfig.json", text);
    LogCapture log;
    EXPECT_EQ(LocalizationKeys::Config(), nullptr) << text;
    EXPECT_GE(log.Count(LogLevel::Error), 1u) << text;
  }
}

} // namespace
} // namespace textlocalizertest
