/*
 * Checks a key-value store that keeps its values in memory and writes them to one JSON file when
 * saved. The fixture gives each test a temporary data folder, and Restart drops the values in
 * memory so that the next read comes from that file. Reading is lazy: a broken file is reported at
 * the first access, not at the reload. Disk failures are produced by a hook that sees the steps of
 * a file write and may answer with an errno value, and the tests that set the hook clear it again
 * before they end.
 */
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "support/EngineState.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each suite's temp folders carry its own prefix.
class TempDir : public testsupport::TempDir {
public:
  TempDir() : testsupport::TempDir("kelvra-prefs") {}
};

// Reads in binary so that the comparison is byte for byte. A missing file gives an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole content, going round the store. The folder has to exist already.
void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

class PreferencesTest : public ::testing::Test {
protected:
  // What a new run would see.
  static void Restart() { Preferences::Reload(); }

  // Must stay above state_, whose initializer takes the path of this folder.
  TempDir dir_;
  testsupport::EngineState state_{dir_.Path()};
};

} // namespace

TEST_F(PreferencesTest, ValuesSurviveARestartOnlyAfterSave) {
  // Kept as a lambda because the same values are set twice: first to be lost by a restart without
  // a save, then to be saved.
  const auto fill = [] {
    Preferences::SetInt("level", 12);
    Preferences::SetInt("low", std::numeric_limits<int>::min());
    Preferences::SetInt("high", std::numeric_limits<int>::max());
    Preferences::SetFloat("volume", 0.1f);
    // Must stay a floating number in the file. Written as a bare 25 it would load as an int, and
    // GetFloat answers the default for those.
    Preferences::SetFloat("whole", 25.0f);
    Preferences::SetString("name", "Ünïcode ✓");
    Preferences::SetString("empty", "");
  };
  fill();
  Restart();
  EXPECT_FALSE(Preferences::HasKey("level"));

  fill();
  ASSERT_TRUE(Preferences::Save());
  Restart();
  EXPECT_EQ(Preferences::GetInt("level"), 12);
  EXPECT_EQ(Preferences::GetInt("low"), std::numeric_limits<int>::min());
  EXPECT_EQ(Preferences::GetInt("high"), std::numeric_limits<int>::max());
  // Compared exactly, so the text in the file must carry enough digits to give back the same
  // float.
  EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Preferences::GetFloat("whole"), 25.0f);
  EXPECT_EQ(Preferences::GetString("name"), "Ünïcode ✓");
  EXPECT_TRUE(Preferences::HasKey("empty"));
  // A stored empty string is a value and wins over the default.
  EXPECT_EQ(Preferences::GetString("empty", "default"), "");
}

TEST_F(PreferencesTest, AValueOfAnotherTypeOrOutOfRangeAnswersTheDefault) {
  // The big numbers are 2^32 and its negative, which would become 0 if cut to 32 bits, and 1e300
  // is far above the largest float. There is no conversion between kinds either: the int 3 is not
  // given out as 3.0f, nor 2.5 as 2.
  WriteText(Preferences::FilePath(), R"({"int": 3, "float": 2.5, "text": "t", "big": 4294967296,
                                        "negbig": -4294967296, "hugefloat": 1e300, "list": [1]})");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asText;
  } cases[] = {
      {"int", 3, -1.0f, "d"},     {"float", -1, 2.5f, "d"},      {"text", -1, -1.0f, "t"}, {"big", -1, -1.0f, "d"},
      {"negbig", -1, -1.0f, "d"}, {"hugefloat", -1, -1.0f, "d"}, {"list", -1, -1.0f, "d"}, {"missing", -1, -1.0f, "d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Preferences::GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(Preferences::GetFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(Preferences::GetString(c.key, "d"), c.asText);
  }
}

TEST_F(PreferencesTest, DeletedKeysStayDeletedAfterSave) {
  Preferences::SetInt("keep", 1);
  Preferences::SetInt("drop", 2);
  Preferences::SetString("replaced", "text");
  Preferences::SetInt("replaced", 5); // the newest type wins
  Preferences::DeleteKey("drop");
  // Deleting a key that does not exist is harmless and does not spoil the save after it.
  Preferences::DeleteKey("never there");
  ASSERT_TRUE(Preferences::Save());
  Restart();
  EXPECT_TRUE(Preferences::HasKey("keep"));
  EXPECT_FALSE(Preferences::HasKey("drop"));
  EXPECT_EQ(Preferences::GetInt("replaced"), 5);
  EXPECT_EQ(Preferences::GetString("replaced", "d"), "d");

  // Like a single deletion, this reaches the file with the next save.
  Preferences::DeleteAll();
  ASSERT_TRUE(Preferences::Save());
  Restart();
  EXPECT_FALSE(Preferences::HasKey("keep"));
}

TEST_F(PreferencesTest, AMalformedFileIsLoggedCountsAsEmptyAndIsRewrittenOnSave) {
  // An object cut short, two valid JSON texts that are not objects, and an empty file. The cut one
  // contains a level of 3, which must not be salvaged.
  for (const char* text : {"{\"level\": 3", "[1, 2]", "\"just text\"", ""}) {
    SCOPED_TRACE(text);
    WriteText(Preferences::FilePath(), text);
    Restart();
    // Opened after Restart, so the error it catches comes from the read that HasKey sets off.
    LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("level"));
    EXPECT_EQ(Preferences::GetInt("level", 9), 9);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "preferences")) << "no error logged";

    Preferences::SetInt("level", 4);
    ASSERT_TRUE(Preferences::Save());
    auto written = nlohmann::json::parse(ReadText(Preferences::FilePath()));
    // An exact match: nothing of the unreadable text is carried into the new file.
    EXPECT_EQ(written, nlohmann::json({{"level", 4}}));
  }
}

TEST_F(PreferencesTest, AFailedSaveKeepsTheOldFileAndTheValuesInMemory) {
  Preferences::SetInt("level", 1);
  ASSERT_TRUE(Preferences::Save());
  const std::string before = ReadText(Preferences::FilePath());

  Preferences::SetInt("level", 2);
  // The returned number is the errno the step fails with, and 0 lets the step go ahead.
  Storage::SetFileStepHook([](FileStep step, const fs::path&) { return step == FileStep::Write ? ENOSPC : 0; });
  LogCapture log;
  EXPECT_FALSE(Preferences::Save());
  Storage::SetFileStepHook({});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No space left"));
  EXPECT_EQ(ReadText(Preferences::FilePath()), before);
  // The failed save does not roll the value back, so a later save can still write it.
  EXPECT_EQ(Preferences::GetInt("level"), 2);
  EXPECT_EQ(FileIO::List(dir_.Path()), std::vector<std::string>{std::string(Preferences::FileName)});
}

TEST_F(PreferencesTest, ADataFolderThatCannotBeMadeFailsTheSaveCleanly) {
  // A regular file stands where a folder is needed, so the path below it cannot be created.
  WriteText(dir_.Path() / "file", "x");
  Storage::SetDataDir(dir_.Path() / "file" / "data");
  Preferences::SetInt("level", 1);
  LogCapture log;
  EXPECT_FALSE(Preferences::Save());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot save the preferences"));
}

TEST_F(PreferencesTest, ChangingTheDataFolderReadsThatFoldersFile) {
  Preferences::SetInt("slot", 1);
  ASSERT_TRUE(Preferences::Save());
  TempDir other;
  Storage::SetDataDir(other.Path());
  // The slot held in memory belongs to the first folder and must not show up under the second.
  EXPECT_FALSE(Preferences::HasKey("slot"));
  Storage::SetDataDir(dir_.Path());
  EXPECT_EQ(Preferences::GetInt("slot"), 1);
}

TEST_F(PreferencesTest, ASaveWritesOnlyWhenTheFileDoesNotAlreadyHoldTheValues) {
  int writes = 0;
  bool failRename = false;
  // Counts writes and fails renames on request. It refers to locals of this test, so it must be
  // cleared before they go out of scope.
  Storage::SetFileStepHook([&](FileStep step, const fs::path&) {
    if (step == FileStep::Write) ++writes;
    return failRename && step == FileStep::Rename ? EIO : 0;
  });
  const fs::path file = Preferences::FilePath();
  struct Step {
    const char* name;
    std::function<void()> before;
    int writes; // by the save after `before`; -1: the save fails
  };
  // The steps build on each other, so their order matters: setting level to 3 again costs no write
  // because the first step saved 3. The file written by hand holds the same value 4 yet is written
  // again, so equal values alone do not spare the write. After the failed save of 5, saving with
  // no further change must still write, because a failure may not count as saved.
  const Step steps[] = {
      {"a first save", [] { Preferences::SetInt("level", 3); }, 1},
      {"nothing changed since", [] {}, 0},
      {"a value set to what it was", [] { Preferences::SetInt("level", 3); }, 0},
      {"a new run that read the file", [] { Restart(), Preferences::GetInt("level"); }, 0},
      {"a changed value", [] { Preferences::SetInt("level", 4); }, 1},
      {"the file gone behind the run's back", [&file] { fs::remove(file); }, 1},
      {"the file cut short behind the run's back", [&file] { WriteText(file, "{}"); }, 1},
      {"a new run that found a file written by hand",
       [&file] { WriteText(file, "{\"level\":4}"), Restart(), Preferences::GetInt("level"); }, 1},
      {"a failed save", [] { Preferences::SetInt("level", 5); }, -1},
      {"the same values after the failure", [] {}, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.before();
    // Reset after the preparation, so that just the save below is counted.
    writes = 0;
    failRename = step.writes < 0;
    if (failRename) {
      LogCapture log;
      EXPECT_FALSE(Preferences::Save());
      continue;
    }
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(writes, step.writes);
    EXPECT_EQ(nlohmann::json::parse(ReadText(file)), nlohmann::json({{"level", Preferences::GetInt("level")}}));
  }
  Storage::SetFileStepHook({});
}
