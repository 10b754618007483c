/*
 * Checks localized text lookup, formatting, listener announcements, the do-nothing service and the
 * language names. The fixture loads two sheets of one row type into an asset and builds the
 * service from it; the tests then switch language and compare exact answers, including the wording
 * of missing texts. Recorders write into one shared list, which therefore shows both who was told
 * and in what order. Log captures are opened around the call under test, so an error found in one
 * can be pinned on that call.
 */
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/ServiceLocator.h"
#include "framework/data/RSDAsset.h"
#include "framework/localization/ILocalizationService.h"
#include "framework/localization/LocalizationData.h"
#include "framework/localization/LocalizationService.h"
#include "framework/localization/LocalizeExtensions.h"
#include "support/ProcessState.h"
#include "support/SourceFile.h"

namespace framework {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string ReadFixture(const std::string& name) {
  return testsupport::ReadSourceFile("tests/framework/fixtures/" + name);
}

// Records each announcement as "name:Language".
class Recorder : public ILocalizable {
public:
  // Keeps a reference to the list, so the list has to outlive the recorder. Several recorders can
  // share one list, which makes their relative order visible.
  Recorder(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}
  void OnLocalizing(Language language) override {
    // Written before the hook runs, so entries caused by the hook come after this one.
    calls_.push_back(name_ + ":" + LanguageName(language));
    // Runs a copy, so a hook that reassigns onCall does not destroy the function object being
    // executed. An empty hook is skipped.
    if (auto call = onCall) call();
  }
  std::function<void()> onCall;

private:
  std::string name_;
  std::vector<std::string>& calls_;
};

class LocalizationTest : public ::testing::Test {
protected:
  // Init has to succeed before the service is built on the asset. A failed ASSERT leaves SetUp
  // early, and gtest then skips the test body, so no test meets a null service.
  void SetUp() override {
    asset.SetSheetDescriptions({{"UI", LocalizationData::kTypeName}, {"Dialog", LocalizationData::kTypeName}});
    asset.SetCachedJsonData(ReadFixture("LocalizationFixture.json"));
    ASSERT_TRUE(asset.Init());
    LogCapture log;
    service = std::make_unique<LocalizationService>(asset);
    // Duplicate ids are reported while the service is being constructed. The lines are copied out
    // here because the capture ends with SetUp.
    constructionLog = log.Lines();
  }

  RSDAsset asset;
  std::unique_ptr<LocalizationService> service;
  std::vector<LogCapture::Line> constructionLog;
  std::vector<std::string> calls;
  // Declared last, so it is destroyed first, while the service and the asset still exist.
  testsupport::ProcessState state_;
};

// ---- Tables ----

TEST_F(LocalizationTest, AFreshServiceAnswersInEnglishWithTheFiveSheetLanguages) {
  EXPECT_EQ(service->CurrentLanguage(), Language::English);
  EXPECT_EQ(service->GetLocalizedString("play"), "Play");
  // ElementsAre also fixes the order, in which English comes last.
  EXPECT_THAT(service->GetSystemLanguages(), ElementsAre(Language::Portuguese, Language::Spanish, Language::French,
                                                         Language::Vietnamese, Language::English));
  for (Language language : service->GetSystemLanguages())
    EXPECT_TRUE(service->SupportLanguage(language));
  // German is a valid Language value, but the sheets have no column for it.
  EXPECT_FALSE(service->SupportLanguage(Language::German));
}

TEST_F(LocalizationTest, AnIdInTwoSheetsKeepsItsFirstTextAndIsReportedOnce) {
  EXPECT_EQ(service->GetLocalizedString("play"), "Play");
  EXPECT_EQ(service->GetLocalizedString("bye"), "Bye");
  // Counts the reports instead of looking for one, so a duplicate reported twice would fail as
  // well.
  std::size_t reports = 0;
  for (const auto& line : constructionLog) {
    if (line.text.find("'play' is in more than one localization sheet") != std::string::npos) ++reports;
  }
  EXPECT_EQ(reports, 1u);
}

// Plain lookups have two wordings for a missing answer. An unknown id gives "Missing nope
// Vietnamese", while a known id with an empty cell gives "Missing Text coins French".
TEST_F(LocalizationTest, PlainLookupsByLanguage) {
  struct Case {
    Language language;
    const char* id;
    const char* text;
    bool unsupportedLogged;
  };
  const Case cases[] = {
      {Language::Vietnamese, "play", "Chơi", false},
      {Language::Portuguese, "play", "Jogar", false},
      {Language::Vietnamese, "nope", "Missing nope Vietnamese", false},
      {Language::French, "coins", "Missing Text coins French", false},
      // An id only some sheets' rows fill in: the empty cell counts as missing text.
      {Language::Spanish, "greet", "Missing Text greet Spanish", false},
      // A language without a table falls back to English but names itself in missing texts.
      {Language::German, "play", "Play", true},
      {Language::German, "nope", "Missing nope German", true},
  };
  for (const auto& c : cases) {
    service->SetLanguage(c.language);
    // Opened after SetLanguage, so the German error has to come from the lookup itself.
    LogCapture log;
    const std::string text = service->GetLocalizedString(c.id);
    EXPECT_EQ(text, c.text) << c.id << " in " << LanguageName(c.language);
    EXPECT_EQ(log.Contains(LogLevel::Error, "Localization sheet does not contain language German"), c.unsupportedLogged)
        << c.id;
  }
}

// Formatted lookups word their missing answers differently from plain ones: "coins Missing French"
// for an empty cell and "Id Missing nope French" for an unknown id. Placeholders go by index, not
// position: the arguments Ana, Bo give "Salut Bo, Ana !" because the French text puts the second
// argument first.
TEST_F(LocalizationTest, FormattedLookupsByLanguage) {
  struct Case {
    Language language;
    const char* id;
    std::vector<FormatArg> parameters;
    const char* text;
  };
  const std::vector<Case> cases = {
      {Language::English, "coins", {5}, "You won 5 coins"},
      {Language::Vietnamese, "coins", {1.5f}, "Bạn nhận 1.5 xu"},
      {Language::French, "greet", {"Ana", "Bo"}, "Salut Bo, Ana !"},
      {Language::French, "coins", {5}, "coins Missing French"},
      {Language::French, "nope", {5}, "Id Missing nope French"},
      // Unsupported: the English text, and missing texts then name English.
      {Language::German, "coins", {7}, "You won 7 coins"},
      {Language::German, "nope", {}, "Id Missing nope English"},
  };
  for (const auto& c : cases) {
    service->SetLanguage(c.language);
    // The parameters are passed as a vector, so even an empty one selects the formatting overload,
    // and "nope" gets the "Id Missing" wording.
    EXPECT_EQ(service->GetLocalizedString(c.id, c.parameters), c.text) << c.id << " in " << LanguageName(c.language);
  }
}

TEST_F(LocalizationTest, FormattingInAGivenLanguageIgnoresTheCurrentOne) {
  service->SetLanguage(Language::Vietnamese);
  EXPECT_EQ(service->GetLocalizedString("coins", Language::Spanish, {3}), "Ganaste 3 monedas");
  LogCapture log;
  // A language named in the call gets no English fallback. With German as the current language the
  // same id would give the English text.
  EXPECT_EQ(service->GetLocalizedString("coins", Language::German, {3}), "Not Support German");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Localization sheet does not contain language German"));
}

// The first text has an unclosed brace; the second asks for argument 1 when just argument 0 was
// given. Both come back with their placeholders unreplaced, and the error goes to the log.
TEST_F(LocalizationTest, ABadFormatInSheetTextIsLoggedAndShownAsWritten) {
  const struct {
    const char* id;
    std::vector<FormatArg> parameters;
    const char* text;
  } cases[] = {
      {"broken", {1}, "Broken {0"},
      {"greet", {"only one"}, "Hi {0}, {1}!"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(service->GetLocalizedString(c.id, c.parameters), c.text) << c.id;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[CompositeFormat]")) << c.id;
  }
}

// The exact wordings differ between overloads and cases, so this pins the one word they share.
TEST_F(LocalizationTest, EveryMissingAnswerSaysMissing) {
  for (Language language : {Language::English, Language::French, Language::German}) {
    service->SetLanguage(language);
    EXPECT_THAT(service->GetLocalizedString("nope"), HasSubstr("Missing"));
    EXPECT_THAT(service->GetLocalizedString("nope", {1}), HasSubstr("Missing"));
  }
  // The loop ended on German, where "coins" would fall back to the English text. French has the id
  // but an empty cell.
  service->SetLanguage(Language::French);
  EXPECT_THAT(service->GetLocalizedString("coins"), HasSubstr("Missing"));
  EXPECT_THAT(service->GetLocalizedString("coins", {1}), HasSubstr("Missing"));
}

// ---- Listeners ----

TEST_F(LocalizationTest, RegisterAnnouncesAtOnceAndLanguageChangesGoOutInRegistrationOrder) {
  Recorder a("a", calls), b("b", calls);
  service->Register(a);
  EXPECT_THAT(calls, ElementsAre("a:English"));
  service->Register(b);
  service->SetLanguage(Language::French);
  // Not in the sheet, still current and still announced.
  service->SetLanguage(Language::German);
  service->ApplyCurrentLanguage();
  // Two entries come from registering and six from three rounds of two. ApplyCurrentLanguage
  // repeats the last round although the language did not change.
  EXPECT_THAT(calls, ElementsAre("a:English", "b:English", "a:French", "b:French", "a:German", "b:German", "a:German",
                                 "b:German"));
  EXPECT_EQ(service->CurrentLanguage(), Language::German);
}

TEST_F(LocalizationTest, UnregisterRemovesTheFirstRegistrationOnly) {
  Recorder a("a", calls), b("b", calls);
  service->Register(a);
  service->Register(b);
  service->Register(a);
  // The list is a, b, a. Removing its first a leaves b, a, hence Spanish reaches b before a.
  service->Unregister(a);
  calls.clear();
  service->SetLanguage(Language::Spanish);
  EXPECT_THAT(calls, ElementsAre("b:Spanish", "a:Spanish"));
  service->ClearListeners();
  calls.clear();
  service->SetLanguage(Language::English);
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(LocalizationTest, ListenersThatComeGoOrDieDuringAnnouncementsAreHandledSafely) {
  Recorder a("a", calls), c("c", calls), late("late", calls);
  // Held by pointer so that it can be destroyed while still registered.
  auto b = std::make_unique<Recorder>("b", calls);
  service->Register(a);
  service->Register(*b);
  service->Register(c);
  // A destroyed listener that never unregistered is skipped.
  b.reset();
  // A listener that unregisters a later one and registers another during its call.
  bool done = false;
  // Set after a was registered, so the announcement made by Register does not trigger it. The flag
  // limits the changes to the first call.
  a.onCall = [&] {
    if (std::exchange(done, true)) return;
    service->Unregister(c);
    service->Register(late);
  };
  calls.clear();
  service->SetLanguage(Language::Vietnamese);
  // "late" hears of the language once, when it registers; "c" was removed before its turn.
  EXPECT_THAT(calls, ElementsAre("a:Vietnamese", "late:Vietnamese"));
  // The two left are a and late; the destroyed b is no longer counted.
  EXPECT_EQ(service->ListenerCount(), 2u);
}

// ---- Records, null service and extensions ----

TEST_F(LocalizationTest, RowsKeepTheirColumnsAndText) {
  auto play = asset.GetFromSheet<LocalizationData>("UI", "play");
  ASSERT_TRUE(play);
  EXPECT_EQ(play->Text(Language::French), "Jouer");
  // A row answers an empty text for a language it has no column for; the "Missing" wordings come
  // from the service.
  EXPECT_EQ(play->Text(Language::German), "");
  // The summary names three languages, although the row holds French text too.
  EXPECT_EQ(play->ToString(), "Id: play, English: Play, Vietnamese: Chơi, Spanish: Jugar");
}

TEST_F(LocalizationTest, LocalizeGoesThroughTheRegisteredServiceOrAnswersEmpty) {
  // With no service registered, both overloads answer an empty string instead of failing.
  EXPECT_EQ(LocalizeExtensions::Localize("play"), "");
  EXPECT_EQ(LocalizeExtensions::Localize("coins", {5}), "");

  // Ownership moves to the shared pointer and the fixture's pointer becomes null, so the rest of
  // the test has to use shared.
  std::shared_ptr<LocalizationService> shared = std::move(service);
  ServiceLocator::Register<ILocalizationService>(shared);
  shared->SetLanguage(Language::Portuguese);
  EXPECT_EQ(LocalizeExtensions::Localize("play"), "Jogar");
  EXPECT_EQ(LocalizeExtensions::Localize("coins", {2}), "Você ganhou 2 moedas");
}

// Unlike the real service, this one does not announce on Register, and it supports no language,
// not even the English it reports as current.
TEST(NullLocalizationServiceTest, DoesNothing) {
  auto& null = *NullLocalizationService::Shared();
  std::vector<std::string> calls;
  Recorder listener("x", calls);
  null.Register(listener);
  null.SetLanguage(Language::French);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_EQ(null.CurrentLanguage(), Language::English);
  EXPECT_EQ(null.GetLocalizedString("play"), "");
  EXPECT_FALSE(null.SupportLanguage(Language::English));
  EXPECT_THAT(null.GetSystemLanguages(), IsEmpty());
}

// Pins the numeric values, so reordering or renumbering the enum fails here. Names have to convert
// in both directions.
TEST(LanguageTest, NamesAndPlatformNumbers) {
  const struct {
    Language language;
    int number;
    const char* name;
  } cases[] = {{Language::English, 10, "English"}, {Language::French, 14, "French"},
               {Language::German, 15, "German"},   {Language::Portuguese, 28, "Portuguese"},
               {Language::Spanish, 34, "Spanish"}, {Language::Vietnamese, 39, "Vietnamese"}};
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.language), c.number);
    EXPECT_EQ(LanguageName(c.language), c.name);
    EXPECT_EQ(LanguageFromName(c.name), c.language);
  }
  // A value outside the enum is named by its number. The reverse lookup is case-sensitive and
  // answers nullopt for an unknown name.
  EXPECT_EQ(LanguageName(static_cast<Language>(99)), "99");
  EXPECT_EQ(LanguageFromName("english"), std::nullopt);
}

} // namespace
} // namespace framework
