/*
 * Checks how settings are looked up by key in a Config sheet and converted from text to whatever
 * type the caller asks for. The fixture parses the shared game data into an asset and puts a
 * repository over it, and each lookup yields a value object that converts when read. A failed
 * conversion gives zero or false and a warning, so many tests check the log beside the value. The
 * fetch tests go through the asset's fetcher and then read again to see which rows are in force.
 */
#include "game/config/SheetConfig.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/data/RSDAsset.h"
#include "support/SourceFile.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using framework::RSDAsset;

using testsupport::ReadGameData;

class SheetConfigTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The sheet description names the record by its type name, so the type has to be registered
    // before Init turns rows into records.
    RegisterSheetConfigRecord();
    asset.SetSheetDescriptions({{"Config", GoogleSheetConfigData::kTypeName}});
    asset.SetCachedJsonData(ReadGameData());
    ASSERT_TRUE(asset.Init());
  }

  RSDAsset asset;
  // Declared after the asset because it is built from it. At that point the asset is still empty,
  // which works because the repository reads the rows at each lookup.
  GoogleSheetConfigRepository repository{asset};
};

TEST_F(SheetConfigTest, GameKeysReadAsTheirTypes) {
  LogCapture log;
  EXPECT_EQ(repository.GetValue(ConfigKey::UnlockSkipLevel)->Int(), 5);
  EXPECT_EQ(repository.GetValue(ConfigKey::DecorFisrtFree)->Int(), 101);
  EXPECT_EQ(repository.GetValue(ConfigKey::DecorFisrtFree)->String(), "101") << "a JSON number cell reads as text";
  EXPECT_EQ(repository.GetValue(ConfigKey::DecorOfferMax)->Int(), 3) << "blanks around a number";
  EXPECT_FLOAT_EQ(repository.GetValue(ConfigKey::ChanceDailyRewardsSkin)->Float(), 0.3f);
  EXPECT_FLOAT_EQ(repository.GetValue(ConfigKey::ChanceDailyRewardsCoin)->Float(), 0.7f);
  EXPECT_FLOAT_EQ(repository.GetValue(ConfigKey::TimeFirstClaimDailyRewards)->Float(), 20.0f);
  EXPECT_DOUBLE_EQ(repository.GetValue(ConfigKey::DailyLoginElapsedTime)->Double(), 12.0);
  // Nine billion is too large for 32 bits. The same key read as an int is one of the malformed
  // cases below.
  EXPECT_EQ(repository.GetValue("BigNumber")->Long(), std::int64_t{9000000000});
  // An empty log proves that the values above were really converted and are not fallbacks.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SheetConfigTest, BooleansIgnoreLetterCase) {
  struct Case {
    const char* key;
    bool value;
    bool malformed;
  };
  for (const Case& c :
       {Case{"FlagUpper", true, false}, Case{"FlagMixed", false, false}, Case{"FlagBad", false, true}}) {
    LogCapture log;
    EXPECT_EQ(repository.GetValue(c.key)->Boolean(), c.value) << c.key;
    // A malformed flag and a genuine false give the same result. Only the warning tells FlagBad
    // from FlagMixed.
    EXPECT_EQ(log.Contains(LogLevel::Warning, c.key), c.malformed) << c.key;
  }
}

TEST_F(SheetConfigTest, MalformedValuesLogAndGiveDefault) {
  struct Case {
    const char* key;
    const char* wrongAs;
  };
  // Each read names the key and the type it could not be read as.
  for (const Case& c : {Case{ConfigKey::RenterDue, "int"}, Case{ConfigKey::CoinAdMul, "int"},
                        Case{ConfigKey::CoinLuckyGift, "int"}, Case{"BigNumber", "int"}}) {
    LogCapture log;
    // A number outside the int range counts as malformed too: BigNumber gives 0 and is not clamped
    // to the largest int.
    EXPECT_EQ(repository.GetValue(c.key)->Int(), 0) << c.key;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("'") + c.key + "'")) << c.key;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("not a ") + c.wrongAs)) << c.key;
  }
  LogCapture log;
  auto bad = repository.GetValue(ConfigKey::CoinAdMul);
  EXPECT_EQ(bad->Long(), 0);
  EXPECT_EQ(bad->Float(), 0.0f);
  EXPECT_EQ(bad->Double(), 0.0);
  EXPECT_EQ(bad->String(), "abc") << "text is always readable";
  // Long, Float and Double log once each. The lookup and the text read add nothing, so the count
  // is exactly three.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

TEST_F(SheetConfigTest, MissingKeyLogsAndReadsEmpty) {
  LogCapture log;
  auto missing = repository.GetValue("NoSuchKey");
  // A missing key still yields an object, so callers can chain a read onto the lookup without a
  // null check.
  ASSERT_TRUE(missing);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSuchKey")) << "the lookup itself is reported";
  EXPECT_EQ(missing->String(), "");
  EXPECT_EQ(missing->Int(), 0);
  EXPECT_FALSE(missing->Boolean());
}

TEST_F(SheetConfigTest, ReadsAreStable) {
  auto first = repository.GetValue(ConfigKey::UnlockSkipLevel);
  auto second = repository.GetValue(ConfigKey::UnlockSkipLevel);
  // This compares pointers, not contents. Two lookups of one key are never the same object, so
  // values have to be compared through their readers.
  EXPECT_NE(first, second) << "each read is fresh from the sheet";
  EXPECT_EQ(first->String(), second->String());
  EXPECT_EQ(first->Int(), second->Int());
}

TEST_F(SheetConfigTest, RemoteConfigForwardsToTheRepository) {
  SimpleRemoteConfig remote(repository);
  EXPECT_EQ(remote.GetValue(ConfigKey::UnlockSkipLevel)->Int(), 5);
  EXPECT_EQ(remote.GetValue(ConfigKey::CoinAdMul)->String(), "abc");
}

TEST_F(SheetConfigTest, FetchEndsFaultedWhenThePullFails) {
  // No fetcher is installed in tests, so every pull fails; the task must end, not hang.
  LogCapture log;
  SimpleRemoteConfig remote(repository);
  auto task = repository.Fetch();
  // The failure is already known when Fetch returns, so the state can be checked without waiting.
  EXPECT_TRUE(task.IsFaulted());
  auto forwarded = remote.Fetch();
  EXPECT_TRUE(forwarded.IsFaulted());
  EXPECT_EQ(repository.GetValue(ConfigKey::UnlockSkipLevel)->Int(), 5) << "a failed pull keeps the rows";
}

TEST_F(SheetConfigTest, FetchCompletesWithThePulledRows) {
  // The fetcher is shared by all assets in the process. Clearing it in a destructor also works
  // when a test ends early, and the failing-fetch test depends on none being installed.
  struct FetcherReset {
    ~FetcherReset() { RSDAsset::SetFetcher({}); }
  } reset;
  // Reports before returning, so the task is complete as soon as Fetch returns. The single row
  // replaces the fixture's value of 5 with 9.
  RSDAsset::SetFetcher([](const std::string&, RSDAsset::FetchReport report) {
    report(true, R"({"Config": [{"Id": "UnlockSkipLevel", "Value": "9"}]})");
  });
  auto task = repository.Fetch();
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(repository.GetValue(ConfigKey::UnlockSkipLevel)->Int(), 9) << "reads follow the asset, nothing cached";
}

TEST(GoogleSheetConfigValueTest, ConvertsOnEachRead) {
  struct Case {
    const char* text;
    int asInt;
    float asFloat;
    bool asBool;
  };
  // A fraction is not cut down to an int: "2.25" gives 0, not 2. Numbers are not booleans either,
  // so "5" reads as false.
  for (const Case& c : {Case{"5", 5, 5.0f, false}, Case{"-7", -7, -7.0f, false}, Case{"true", 0, 0.0f, true},
                        Case{"False", 0, 0.0f, false}, Case{"2.25", 0, 2.25f, false}}) {
    // Most of these texts fail at least one conversion, and the capture takes the warnings that
    // follow.
    LogCapture quiet;
    GoogleSheetConfigValue value("k", c.text);
    EXPECT_EQ(value.Key(), "k");
    EXPECT_EQ(value.String(), c.text);
    EXPECT_EQ(value.Int(), c.asInt) << c.text;
    EXPECT_FLOAT_EQ(value.Float(), c.asFloat) << c.text;
    EXPECT_EQ(value.Boolean(), c.asBool) << c.text;
  }
}

} // namespace
} // namespace game
