#include "engine/sdk/SdkJournal.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "support/EngineState.h"
#include "support/TempDir.h"

namespace {

using engine::sdk::SdkJournal;
using ::testing::ElementsAre;

// A line that is not JSON makes parse throw, which fails the test. A file that cannot be opened
// gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class SdkJournalTest : public ::testing::Test {
protected:
  SdkJournalTest() { engine::Clock::SetFixed(*engine::Clock::ParseIso8601("2024-03-01T12:00:00Z")); }

  testsupport::TempDir dir{"kelvra-sdkjournal"};
  SdkJournal journal;
  testsupport::EngineState state_;
};

TEST_F(SdkJournalTest, EntriesKeepTheirOrderSdkKindNamePayloadAndTime) {
  journal.RecordCall("ads", "loadInterstitial");
  // Puts the second entry at 12:00:01.500, which shows that the milliseconds are kept.
  engine::Clock::Advance(1.5);
  journal.RecordCallback("ads", "interstitialReady", {{"latency", 1.5}});
  journal.Record("vibration", "call", "vibrate", {{"ms", 50}});

  ASSERT_EQ(journal.Size(), 3u);
  const auto& second = journal.Entries()[1];
  EXPECT_EQ(second.sequence, 2u);
  EXPECT_EQ(second.sdk, "ads");
  EXPECT_EQ(second.kind, SdkJournal::Callback);
  EXPECT_EQ(second.name, "interstitialReady");
  EXPECT_EQ(second.payload["latency"], 1.5);
  EXPECT_EQ(SdkJournal::FormatTime(second.time), "2024-03-01T12:00:01.500Z");

  EXPECT_THAT(journal.Names("ads"), ElementsAre("loadInterstitial", "interstitialReady"));
  EXPECT_THAT(journal.Names("ads", SdkJournal::Call), ElementsAre("loadInterstitial"));
  // Since leaves out the entry with the given number: of 1, 2 and 3 only 3 remains.
  EXPECT_EQ(journal.Since(2).size(), 1u);
  EXPECT_EQ(journal.LastSequence(), 3u);
}

TEST_F(SdkJournalTest, TheFileGetsOneJsonLinePerEntryFromTheEntriesAlreadyThere) {
  journal.RecordCall("ads", "init", {{"appKeyLength", 8}});
  // Nothing here makes the logs folder, so OpenFile has to.
  const auto path = dir.Path() / "logs" / "journal.jsonl";
  ASSERT_TRUE(journal.OpenFile(path));
  journal.RecordCallback("ads", "sdkInitialized");
  journal.CloseFile();
  journal.RecordCall("ads", "not written");

  auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["seq"], 1);
  EXPECT_EQ(lines[0]["sdk"], "ads");
  EXPECT_EQ(lines[0]["kind"], "call");
  EXPECT_EQ(lines[0]["name"], "init");
  EXPECT_EQ(lines[0]["payload"]["appKeyLength"], 8);
  EXPECT_EQ(lines[0]["time"], "2024-03-01T12:00:00.000Z");
  EXPECT_EQ(lines[1]["name"], "sdkInitialized");
  EXPECT_TRUE(lines[1]["payload"].is_object());
}

TEST_F(SdkJournalTest, TheDefaultFileIsInTheDataFolder) {
  engine::Storage::SetDataDir(dir.Path());
  ASSERT_TRUE(journal.OpenDefaultFile());
  journal.RecordCall("analytics", "logEvent");
  journal.CloseFile();
  engine::Storage::SetDataDir({});
  EXPECT_EQ(ReadLines(dir.Path() / std::string(SdkJournal::DefaultFileName)).size(), 1u);
}

TEST_F(SdkJournalTest, AFileThatCannotBeOpenedLeavesTheJournalInMemory) {
  // A plain file stands where the path needs a folder, so no journal can be created beneath it.
  std::ofstream(dir.Path() / "plain") << "x";
  engine::LogCapture log;
  EXPECT_FALSE(journal.OpenFile(dir.Path() / "plain" / "journal.jsonl"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SDK journal"));
  journal.RecordCall("ads", "loadBanner");
  EXPECT_FALSE(journal.FileOpen());
  EXPECT_EQ(journal.Size(), 1u);
}

TEST_F(SdkJournalTest, PastItsCapacityTheOldestEntriesGoAndSequencesGoOn) {
  // With room for two, "a" goes when "c" arrives. Neither that nor Clear sets the numbering back,
  // so after 1, 2 and 3 the next entry gets 4.
  journal.SetCapacity(2);
  for (const char* name : {"a", "b", "c"})
    journal.RecordCall("ads", name);
  EXPECT_THAT(journal.Names("ads"), ElementsAre("b", "c"));
  journal.Clear();
  EXPECT_EQ(journal.RecordCall("ads", "d").sequence, 4u);
}

TEST_F(SdkJournalTest, TextThatIsNoUtf8StillMakesAJsonLine) {
  // The byte 0xFF cannot occur in UTF-8, and the JSON library's dump throws on such text by
  // default.
  const auto& entry = journal.RecordCall("analytics", "logEvent", {{"name", std::string("bad\xff")}});
  EXPECT_NO_THROW(nlohmann::json::parse(SdkJournal::ToJsonLine(entry)));
}

} // namespace
