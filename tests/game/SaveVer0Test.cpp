/*
 * Moves game state between the models and the version 0 save record in both directions and checks
 * what arrives. The fixture builds the models over a parsed sheet and pins the clock, since new,
 * unreadable and saved dates all depend on the current time. LoadJson and LoadNewPlayer push a
 * root into the models, and Saved pulls a record back out of them. The file round trip instead
 * goes through a save manager that holds a saver and loader pair. The tests without the fixture
 * cover the date text and the root's own parsing, which need no sheet.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveFiles.h"
#include "engine/storage/Storage.h"
#include "framework/data/RSDAsset.h"
#include "framework/data/RSDAssetFile.h"
#include "framework/save/ConvertibleSaveManager.h"
#include "framework/utils/DateTimeExtension.h"
#include "game/context/GameModels.h"
#include "game/save/GameSaveVer0.h"
#include "support/ProcessState.h"
#include "support/SourceFile.h"
#include "support/TempDir.h"
#include "support/UtcTime.h"

namespace game {
namespace {

using engine::Clock;
using engine::LogCapture;
using engine::LogLevel;
using engine::UtcTime;
using nlohmann::ordered_json;

using testsupport::At;

// Uses EXPECT rather than ASSERT because a fatal assertion cannot be used in a function that
// returns a value. A missing description therefore comes back as null with a failure recorded,
// while a failed Init still hands back the asset.
std::unique_ptr<framework::RSDAsset> LoadSheet() {
  GameModels::RegisterRecords();
  // The shipped sheet descriptors over the fixture's rows.
  auto asset = framework::RSDAssetFile::Describe("Data/SheetAssets", "GameData");
  EXPECT_NE(asset, nullptr);
  if (!asset) return asset;
  // The rows have to be in the asset before Init, which builds the records from them.
  asset->SetCachedJsonData(testsupport::ReadSourceFile("tests/game/fixtures/save/SaveSheet.json"));
  EXPECT_TRUE(asset->Init());
  return asset;
}

class SaveVer0Test : public ::testing::Test {
protected:
  void SetUp() override {
    // A whole minute on purpose: the last play time is saved without seconds, so 15:07:00 survives
    // a round trip exactly while 15:07:30 would come back as 15:07:00.
    Clock::SetFixed(At("2024-05-03T15:07:00Z"));
    sheet = LoadSheet();
    models = std::make_unique<GameModels>(*sheet);
  }

  // What the loader makes of a root given as JSON text (already decrypted).
  void LoadJson(const std::string& text, bool firstLoad = false) {
    // A failed ASSERT returns from this helper alone. The calling test goes on, with the models as
    // they were before the call.
    SaveRootVer0 root;
    std::string problem;
    ASSERT_TRUE(root.FromJson(ordered_json::parse(text), problem)) << problem;
    // Text such as {"PlayerSave": null} parses into a root without a record. This step puts a
    // default record there before the loader reads it.
    root.FixNullSaveContainers();
    PlayerLoaderVer0().Load(0, root, *models, firstLoad);
  }

  // Builds the record in memory and touches no file. The time of the call is part of the result,
  // so two records can be compared only if both were taken at the same fixed clock time.
  ordered_json Saved() {
    SaveRootVer0 root;
    PlayerSaverVer0().Save(0, root, *models);
    return root.ToJson();
  }

  // Hands the loader an untouched root with the first-load flag set, whereas LoadJson leaves that
  // flag false unless told otherwise.
  void LoadNewPlayer() {
    SaveRootVer0 fresh;
    PlayerLoaderVer0().Load(0, fresh, *models, true);
  }

  // The order of these members matters. The process state is built from the directory's path, so
  // the directory comes first. Members are destroyed in reverse, so the models go before the sheet
  // they were built over.
  testsupport::TempDir dir;
  std::unique_ptr<framework::RSDAsset> sheet;
  std::unique_ptr<GameModels> models;
  testsupport::ProcessState state_{dir.Path()};
};

TEST_F(SaveVer0Test, ANewPlayerStartsWithTheDefaults) {
  LoadNewPlayer();
  const PlayerData& p = models->PlayerData();
  EXPECT_EQ(p.CurrentLevelId, 1);
  EXPECT_EQ(models->LevelProgression().CurrentStageId(), 1);
  EXPECT_EQ(p.SelectedSkinId, "0");
  EXPECT_FLOAT_EQ(p.SoundVolume, 100);
  EXPECT_FLOAT_EQ(p.MusicVolume, 100);
  EXPECT_TRUE(p.Vibration);
  EXPECT_EQ(p.SessionCount, 0);
  EXPECT_TRUE(p.FirstSession());
  // Exact equality works because the clock is fixed and cannot move between the load and this
  // check.
  EXPECT_EQ(p.FirstOpenTime, Clock::UtcNow());
  EXPECT_EQ(p.LanguageCurrent, framework::Language::English);
  EXPECT_EQ(models->CurrencyRepo().GetCurrency(CurrencyType::Gold)->TotalAmount(), 0);

  // Free skins and pets only.
  std::vector<bool> skins, pets;
  for (const auto& s : models->SkinRepository().Skins())
    skins.push_back(s->IsUnlocked());
  for (const auto& s : models->PetRepository().Pets())
    pets.push_back(s->IsUnlocked());
  // One flag for each repository entry, in repository order, so adding or moving a fixture row
  // changes these lists.
  EXPECT_THAT(skins, ::testing::ElementsAre(true, false, false));
  EXPECT_THAT(pets, ::testing::ElementsAre(true, false));

  // The rooms of level 1.
  EXPECT_TRUE(models->MansionManager().GetRoom("1")->IsUnlocked());
  // Rooms 2 and 11 are the counterexamples: they are shut at level 1 and open once the level
  // reaches 4, as the last test shows.
  EXPECT_FALSE(models->MansionManager().GetRoom("2")->IsUnlocked());
  EXPECT_TRUE(models->RenterManager().GetRoom("10")->IsUnlocked());
  EXPECT_FALSE(models->RenterManager().GetRoom("11")->IsUnlocked());
}

// The whole record, field for field, against the decrypted form kept in the fixtures.
TEST_F(SaveVer0Test, SavedRecordMatchesTheGoldenFile) {
  // Fields not set below keep their new-player values, so the golden file pins those defaults as
  // well as the edits.
  LoadNewPlayer();
  PlayerData& p = models->PlayerData();
  p.FirstOpenTime = At("2024-04-01T08:30:00Z");
  p.SessionCount = 3;
  p.SoundVolume = 40;
  p.MusicVolume = 0;
  p.Vibration = false;
  p.PlaySecs = 42;
  p.ReplayCount = 1;
  p.IsShowDailyRewards = true;
  p.LanguageCurrent = framework::Language::Vietnamese;
  p.FirstSetLanguageOK = true;
  p.Rated = true;
  p.ForcedAdCount = 7;
  p.SelectedSkinId = "1";
  models->LevelProgression().SetCurrentLevelId(4);
  models->SkinRepository().GetSkinRuntime("1")->Unlock();
  // A fractional amount, so the golden file also settles how a float balance is written.
  models->CurrencyRepo().SetAmount(CurrencyType::Gold, 99.5f);
  models->MansionManager().GetRoom("1")->GetDecor("101")->Decorate();
  models->RenterManager().GetRoom("10")->AddRenter(Renter(models->RenterRepo().Get("r2")));

  // Parsing the fixture and dumping both sides with the same indent removes differences in
  // whitespace. Key order still counts, because ordered_json keeps keys in the order they were
  // inserted.
  const ordered_json golden =
      ordered_json::parse(testsupport::ReadSourceFile("tests/game/fixtures/save/Save0-golden.json"));
  EXPECT_EQ(Saved().dump(2), golden.dump(2));
}

TEST_F(SaveVer0Test, FileWrittenAndReadBackRestoresEveryModel) {
  // The edits that follow touch each kind of saved data: plain player fields, level, skin, pet,
  // currency, decor and renter. A part that the saver or loader drops shows up in the final
  // comparison.
  LoadNewPlayer();
  PlayerData& p = models->PlayerData();
  p.SessionCount = 5;
  p.SelectedSkinId = "2";
  p.FirstSetLanguageOK = true;
  p.LanguageCurrent = framework::Language::French;
  p.IsShowDailyRewardsSecondTime = true;
  p.IsShowNotificationButtonSkinOnHome = true;
  models->LevelProgression().SetCurrentLevelId(5);
  models->SkinRepository().GetSkinRuntime("2")->Unlock();
  models->PetRepository().GetPetRuntime("p2")->Unlock();
  models->CurrencyRepo().SetAmount(CurrencyType::Gold, 1234);
  models->MansionManager().GetRoom("2")->GetDecor("201")->Decorate();
  models->RenterManager().GetRoom("11")->AddRenter(Renter(models->RenterRepo().Get("r1")));

  framework::ConvertibleSaveManager manager;
  manager.AddSaveLoadStrategy(std::make_shared<GameSaverVer0>(*models), std::make_shared<GameLoaderVer0>(*models));
  ASSERT_TRUE(manager.Save());
  ASSERT_TRUE(engine::SaveFiles::Exists("Save0", SaveSettingsVer0::SaveGameSettings()));
  // Taken before the clock moves, so it carries the same last play time as the file just written.
  const ordered_json written = Saved();

  // A fresh run over the same sheet.
  Clock::SetFixed(At("2024-05-04T09:00:00Z"));
  // These models have seen none of the edits above, so the values checked below must come from the
  // file. The clock now stands at the next morning, which exposes a load that takes the current
  // time instead of the stored one.
  auto again = std::make_unique<GameModels>(*sheet);
  framework::ConvertibleSaveManager reloaded;
  reloaded.AddSaveLoadStrategy(std::make_shared<GameSaverVer0>(*again), std::make_shared<GameLoaderVer0>(*again));
  ASSERT_TRUE(reloaded.Load());
  // Only ownership moves, so the object that the second manager's strategies were built on stays
  // where it is. The first models are destroyed here, and the first manager must not be used after
  // this.
  models = std::move(again);

  EXPECT_EQ(models->PlayerData().LastTimePlayGame, At("2024-05-03T15:07:00Z"));
  EXPECT_EQ(models->LevelProgression().CurrentStageId(), 5);
  EXPECT_TRUE(models->MansionManager().GetRoom("2")->IsUnlocked());
  EXPECT_EQ(models->RenterManager().GetRoom("11")->RenterCount(), 1);
  // Saving again at the old time gives the same record.
  Clock::SetFixed(At("2024-05-03T15:07:00Z"));
  // Compares the complete record, which covers the fields that have no check of their own above.
  EXPECT_EQ(Saved().dump(2), written.dump(2));
}

TEST_F(SaveVer0Test, SavedStageIsTheLaterOfStageAndSelection) {
  struct Case {
    int stage, select, saved;
  };
  // With stage 12 and selection 15 the record holds 15; with selection 5 it holds 12. Both 12 and
  // 15 lie past the fixture's released levels, which shows that saving does not clamp. The limit
  // is applied on load.
  for (const Case c : {Case{12, 15, 15}, Case{12, 5, 12}, Case{3, 3, 3}}) {
    models->LevelProgression().SetCurrentLevelId(c.stage);
    models->LevelProgression().SetCurrentSelectLevelId(c.select);
    EXPECT_EQ(Saved()["PlayerSave"]["CurrentStageId"], c.saved) << c.stage << " " << c.select;
  }
}

TEST_F(SaveVer0Test, ALevelOutsideTheReleasedOnesIsClampedOnLoad) {
  // The fixture releases levels 1 to 5 (row 6 is not released).
  struct Case {
    int saved, loaded;
  };
  // 99 and 6 come down to 5, and 0 and -3 come up to 1. Level 6 has a row and is still refused, so
  // the upper limit follows the release flag and not the number of rows. Level 4 is in range and
  // has to pass unchanged.
  for (const Case c : {Case{99, 5}, Case{6, 5}, Case{0, 1}, Case{-3, 1}, Case{4, 4}}) {
    // A new capture for each case, so that a warning from an earlier case cannot satisfy a later
    // one.
    LogCapture log;
    LoadJson(R"({"PlayerSave": {"CurrentStageId": )" + std::to_string(c.saved) + "}}");
    EXPECT_EQ(models->LevelProgression().CurrentStageId(), c.loaded) << c.saved;
    EXPECT_EQ(models->PlayerData().CurrentLevelId, c.loaded) << c.saved;
    // The warning must appear exactly when the level was changed: present for 99, absent for 4.
    EXPECT_EQ(log.Contains(LogLevel::Warning, "outside the released levels"), c.saved != c.loaded);
  }
}

TEST_F(SaveVer0Test, WithoutLevelRowsTheSavedLevelIsKept) {
  // Sheets that did not load: there is no highest level to hold the saved one against.
  framework::RSDAsset unloaded;
  models = std::make_unique<GameModels>(unloaded);
  struct Case {
    int saved, loaded;
  };
  // The lower limit still holds without rows, so 0 becomes 1, but 5 stays 5 instead of being cut
  // to fit an empty sheet. Neither case warns.
  for (const Case c : {Case{5, 5}, Case{0, 1}}) {
    LogCapture log;
    LoadJson(R"({"PlayerSave": {"CurrentStageId": )" + std::to_string(c.saved) + "}}");
    EXPECT_EQ(models->LevelProgression().CurrentStageId(), c.loaded) << c.saved;
    EXPECT_EQ(models->PlayerData().CurrentLevelId, c.loaded) << c.saved;
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "outside the released levels")) << c.saved;
  }
}

TEST_F(SaveVer0Test, IdsTheSheetsLackAreSkippedAndTheRestLoads) {
  LogCapture log;
  // The unknown entries stand before the known ones in each list, so a loader that stopped at the
  // first bad entry would fail the checks below. Renter r1 exists but sits in unknown room 99 and
  // is dropped together with it.
  LoadJson(R"({"PlayerSave": {
    "SkinSaves": [{"Id": "removed", "Unlock": true}, {"Id": "1", "Unlock": true}],
    "PetSaves": [{"Id": "ghost", "Unlock": true}, {"Id": "p2", "Unlock": true}],
    "CurrencySaves": [{"Type": "Silver", "Amount": 5}, {"Type": "Gem", "Amount": 9}, {"Type": "Gold", "Amount": 77}],
    "RentRooms": [{"Id": "99", "Unlock": true, "Renters": [{"Id": "r1"}]},
                  {"Id": "11", "Unlock": true, "Renters": [{"Id": "nobody"}, {"Id": "r2"}]}],
    "DecorRooms": [{"Id": "77", "Unlock": true, "Decors": []},
                   {"Id": "2", "Unlock": true, "Decors": [{"Id": "999", "IsDecorated": true}, {"Id": "201", "IsDecorated": true}]}]
  }})");
  EXPECT_TRUE(models->SkinRepository().GetSkinRuntime("1")->IsUnlocked());
  EXPECT_TRUE(models->PetRepository().GetPetRuntime("p2")->IsUnlocked());
  EXPECT_EQ(models->CurrencyRepo().GetCurrency(CurrencyType::Gold)->TotalAmount(), 77);
  EXPECT_TRUE(models->RenterManager().GetRoom("11")->IsUnlocked());
  // Fatal, because the next line indexes the first renter. The count is 1 since "nobody" was
  // skipped and takes up no place.
  ASSERT_EQ(models->RenterManager().GetRoom("11")->RenterCount(), 1);
  EXPECT_EQ(models->RenterManager().GetRoom("11")->Renters()[0].Id(), "r2");
  EXPECT_TRUE(models->MansionManager().GetRoom("2")->IsUnlocked());
  EXPECT_TRUE(models->MansionManager().GetRoom("2")->GetDecor("201")->IsDecorated());

  // Either level is accepted: the test requires that the text is reported, not how severe the
  // report is.
  for (const char* text : {"removed", "ghost", "nobody", "rent room 99", "decor room 77", "decor 999", "currency"})
    EXPECT_TRUE(log.Contains(LogLevel::Warning, text) || log.Contains(LogLevel::Error, text)) << text;
}

TEST_F(SaveVer0Test, DatesAndLanguageAreReadBackAsWritten) {
  // Language by name, by the older number, unknown (default kept), and unconfirmed (default language).
  struct Case {
    const char* value;
    bool confirmed;
    framework::Language expected;
  };
  // Two different fallbacks apply. A confirmed but unknown language, by name or by number, ends as
  // Afrikaans. An unconfirmed one ends as English even though "French" is a valid name.
  const Case cases[] = {{R"("Vietnamese")", true, framework::Language::Vietnamese},
                        {"28", true, framework::Language::Portuguese},
                        {R"("Klingon")", true, framework::Language::Afrikaans},
                        {"999", true, framework::Language::Afrikaans},
                        {R"("French")", false, framework::Language::English}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    LogCapture log;
    // The value goes in unquoted, so the case text decides its JSON type: 28 becomes a number,
    // while the names bring their own quotes.
    LoadJson(std::string(R"({"PlayerSave": {"LanguageCurrent": )") + c.value + R"(, "FirstSetLanguageOK": )" +
             (c.confirmed ? "true" : "false") + "}}");
    EXPECT_EQ(models->PlayerData().LanguageCurrent, c.expected);
  }

  // The two dates are stored differently. The first open time is a binary string that keeps
  // seconds (03:04:05), and the last play time is readable text that stops at the minute.
  const std::string firstOpen = framework::DateTimeExtension::ToUniversalBinaryString(At("2023-01-02T03:04:05Z"));
  LoadJson(R"({"PlayerSave": {"lastTimePlayGame": "12/31/2023 23:59", "FirstOpenTime": ")" + firstOpen + R"("}})");
  EXPECT_EQ(models->PlayerData().LastTimePlayGame, At("2023-12-31T23:59:00Z"));
  EXPECT_EQ(models->PlayerData().FirstOpenTime, At("2023-01-02T03:04:05Z"));

  // Missing, empty or unreadable dates give the load time.
  LoadJson(R"({"PlayerSave": {"lastTimePlayGame": "13/40/2024 10:00", "FirstOpenTime": "soon"}})");
  // Month 13 and day 40 make the first text invalid, and "soon" is no binary date. Both fields
  // fall back without the load failing.
  EXPECT_EQ(models->PlayerData().LastTimePlayGame, Clock::UtcNow());
  EXPECT_EQ(models->PlayerData().FirstOpenTime, Clock::UtcNow());
  LoadJson(R"({"PlayerSave": {}})");
  EXPECT_EQ(models->PlayerData().LastTimePlayGame, Clock::UtcNow());
}

TEST(LastPlayTime, WrittenAndParsedInTheInvariantPattern) {
  // Month and day are written without padding, the hour with two digits on a 24-hour clock.
  // Seconds are cut, not rounded, so 04:05:59 in the next case gives 04:05.
  EXPECT_EQ(FormatLastPlayTime(At("2024-05-03T15:07:00Z")), "5/3/2024 15:07");
  EXPECT_EQ(FormatLastPlayTime(At("2024-11-23T04:05:59Z")), "11/23/2024 04:05");
  EXPECT_EQ(ParseLastPlayTime("5/3/2024 15:07"), At("2024-05-03T15:07:00Z"));
  // The parser accepts more than the formatter writes: padded months and days, and hours of one
  // digit.
  EXPECT_EQ(ParseLastPlayTime("05/03/2024 5:07"), At("2024-05-03T05:07:00Z"));
  // In turn: empty text, a two-digit year, a day February lacks even in a leap year, hour 24,
  // trailing text, and no date at all.
  for (const char* bad : {"", "5/3/24 15:07", "2/30/2024 10:00", "5/3/2024 24:00", "5/3/2024 15:07 PM", "x"})
    EXPECT_FALSE(ParseLastPlayTime(bad).has_value()) << bad;
}

TEST(SaveRootVer0, ShapesNotWrittenByTheGameAreRefused) {
  // All of these are valid JSON, so parsing succeeds and FromJson has to refuse them by shape.
  // They go from a wrong root down to a wrong type inside a list within a list.
  const char* bad[] = {R"([])", R"({"PlayerSave": 3})", R"({"PlayerSave": {"SoundVolume": "loud"}})",
                       R"({"PlayerSave": {"SkinSaves": {"Id": "1"}}})",
                       R"({"PlayerSave": {"DecorRooms": [{"Decors": [{"IsDecorated": "yes"}]}]}})"};
  for (const char* text : bad) {
    SaveRootVer0 root;
    std::string problem;
    EXPECT_FALSE(root.FromJson(ordered_json::parse(text), problem)) << text;
    EXPECT_FALSE(problem.empty());
  }
  // Null record and null members: defaults.
  SaveRootVer0 root;
  std::string problem;
  // A null record is accepted, unlike the number 3 in its place above. It leaves the optional
  // empty until the containers are fixed.
  ASSERT_TRUE(root.FromJson(ordered_json::parse(R"({"PlayerSave": null})"), problem));
  EXPECT_FALSE(root.PlayerSave.has_value());
  root.FixNullSaveContainers();
  ASSERT_TRUE(root.PlayerSave.has_value());
  EXPECT_EQ(root.PlayerSave->CurrentStageId, 1);
  // Numbers past the field's range are clamped, never wrapped.
  ASSERT_TRUE(root.FromJson(
      ordered_json::parse(R"({"PlayerSave": {"SessionCount": 99999999999, "CurrencySaves": [{"Amount": -1e20}]}})"),
      problem));
  EXPECT_EQ(root.PlayerSave->SessionCount, 2147483647);
  // The minimum is spelled as a subtraction because 2147483648 does not fit an int, so negating
  // that literal would give a wider type.
  EXPECT_EQ(root.PlayerSave->CurrencySaves.at(0).Amount, -2147483647 - 1);
}

TEST_F(SaveVer0Test, RawTextLoadsThroughTheStrategiesAndBadTextIsRefused) {
  GameLoaderVer0 loader(*models);
  std::unique_ptr<framework::ISaveRoot> root;
  ASSERT_TRUE(loader.LoadFromRaw(R"({"PlayerSave": {"CurrentStageId": 3, "SelectedSkinId": ""}})", root, true));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(models->LevelProgression().CurrentStageId(), 3);
  // An empty selected skin id is replaced with the default skin on load.
  EXPECT_EQ(models->PlayerData().SelectedSkinId, "0");

  LogCapture log;
  EXPECT_FALSE(loader.LoadFromRaw("{not json", root, true));
  // The root still held the result of the first load, so a refused text must clear it and not
  // leave the old one for the caller.
  EXPECT_EQ(root, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Load raw text Failed"));
}

TEST_F(SaveVer0Test, LevelChangesPastTheReleasedLevelsLeaveTheModelsAlone) {
  LoadNewPlayer();
  models->LevelProgression().SetCurrentLevelId(99);
  // The refused level reaches neither the player data nor the rooms. The valid change to 4 that
  // follows shows that the models still react afterwards.
  EXPECT_EQ(models->PlayerData().CurrentLevelId, 1);
  EXPECT_FALSE(models->MansionManager().GetRoom("2")->IsUnlocked());
  models->LevelProgression().SetCurrentLevelId(4);
  EXPECT_EQ(models->PlayerData().CurrentLevelId, 4);
  EXPECT_TRUE(models->MansionManager().GetRoom("2")->IsUnlocked());
  EXPECT_TRUE(models->RenterManager().GetRoom("11")->IsUnlocked());
}

} // namespace
} // namespace game
