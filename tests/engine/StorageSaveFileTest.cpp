#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveCipher.h"
#include "engine/storage/SaveFiles.h"
#include "engine/storage/Storage.h"
#include "support/DamagedFile.h"
#include "support/EngineState.h"
#include "support/EnvGuard.h"
#include "support/SourceFile.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kPassword = "correct horse battery staple";

// Each suite's temp folders carry its own prefix.
class TempDir : public testsupport::TempDir {
public:
  TempDir() : testsupport::TempDir("kelvra-storage") {}
};

using testsupport::EnvGuard;

using testsupport::ReadBytes;

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every entry of the folder, temporaries included.
std::vector<std::string> RawListing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

SaveFileSettings Sealed() {
  SaveFileSettings settings;
  settings.encrypt = true;
  settings.password = kPassword;
  return settings;
}

nlohmann::ordered_json Record(int coins) {
  nlohmann::ordered_json record;
  record["Zeta"] = "first member, so order shows";
  record["Coins"] = coins;
  record["Items"] = {"hat", "secret-marker"};
  return record;
}

class StorageTest : public ::testing::Test {
protected:
  void SetUp() override { ::unsetenv(Storage::PasswordVariable.data()); }

  fs::path Folder() const { return dir_.Path(); }

  EnvGuard password_{Storage::PasswordVariable.data()};
  TempDir dir_;
  testsupport::EngineState state_{dir_.Path()};
};

} // namespace

// --- Sealing ---------------------------------------------------------------------------

TEST(SaveCipherTest, SealedTextOpensOnlyWithItsPassword) {
  const std::string plain = R"({"Coins":10,"Name":"plain marker"})";
  std::string sealed;
  ASSERT_TRUE(SaveCipher::Seal(plain, kPassword, sealed).Ok());
  EXPECT_TRUE(SaveCipher::LooksSealed(sealed));
  EXPECT_EQ(sealed.size(), SaveCipher::HeaderSize + plain.size() + SaveCipher::TagSize);
  EXPECT_EQ(sealed.find("plain marker"), std::string::npos);

  std::string opened;
  ASSERT_TRUE(SaveCipher::Open(sealed, kPassword, opened).Ok());
  EXPECT_EQ(opened, plain);

  std::string untouched = "sentinel";
  auto status = SaveCipher::Open(sealed, "another password", untouched);
  EXPECT_EQ(status.kind, StorageErrorKind::Corrupt);
  EXPECT_EQ(untouched, "sentinel");
}

TEST(SaveCipherTest, EachWriteHasAFreshNonceUnderOneDerivedKey) {
  SaveCipher::ClearKeyCache();
  const auto before = SaveCipher::DerivationCount();
  std::string first;
  std::string second;
  ASSERT_TRUE(SaveCipher::Seal("same text", kPassword, first).Ok());
  ASSERT_TRUE(SaveCipher::Seal("same text", kPassword, second).Ok());

  const std::size_t saltAt = SaveCipher::Magic.size() + 1;
  const std::size_t nonceAt = saltAt + SaveCipher::SaltSize;
  EXPECT_EQ(first.substr(saltAt, SaveCipher::SaltSize), second.substr(saltAt, SaveCipher::SaltSize));
  EXPECT_NE(first.substr(nonceAt, SaveCipher::NonceSize), second.substr(nonceAt, SaveCipher::NonceSize));
  EXPECT_NE(first.substr(SaveCipher::HeaderSize), second.substr(SaveCipher::HeaderSize));

  std::string opened;
  ASSERT_TRUE(SaveCipher::Open(first, kPassword, opened).Ok());
  ASSERT_TRUE(SaveCipher::Open(second, kPassword, opened).Ok());
  EXPECT_EQ(SaveCipher::DerivationCount() - before, 1u);
}

TEST(SaveCipherTest, AFileFromAnotherRunDerivesItsKeyOnceAndWritesReuseIt) {
  std::string sealed;
  ASSERT_TRUE(SaveCipher::Seal("from an earlier run", kPassword, sealed).Ok());
  SaveCipher::ClearKeyCache(); // as if the game started again
  const auto before = SaveCipher::DerivationCount();

  std::string opened;
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(SaveCipher::Open(sealed, kPassword, opened).Ok());
  std::string rewritten;
  ASSERT_TRUE(SaveCipher::Seal("next save", kPassword, rewritten).Ok());
  EXPECT_EQ(SaveCipher::DerivationCount() - before, 1u);
}

TEST(SaveCipherTest, AnyChangedByteOrLengthFailsTheTagAndYieldsNothing) {
  std::string sealed;
  ASSERT_TRUE(SaveCipher::Seal(R"({"Coins":99})", kPassword, sealed).Ok());

  std::vector<std::pair<std::string, std::string>> damaged;
  for (std::size_t i = 0; i < sealed.size(); ++i) {
    std::string copy = sealed;
    copy[i] = static_cast<char>(copy[i] ^ 0x01);
    damaged.emplace_back("bit flipped at byte " + std::to_string(i), copy);
  }
  for (std::size_t length : {std::size_t{0}, SaveCipher::HeaderSize - 1,
                             SaveCipher::HeaderSize + SaveCipher::TagSize - 1, sealed.size() / 2, sealed.size() - 1}) {
    damaged.emplace_back("cut to " + std::to_string(length) + " bytes", sealed.substr(0, length));
  }
  damaged.emplace_back("one byte appended", sealed + "x");

  for (const auto& [what, bytes] : damaged) {
    std::string out = "sentinel";
    auto status = SaveCipher::Open(bytes, kPassword, out);
    EXPECT_EQ(status.kind, StorageErrorKind::Corrupt) << what;
    EXPECT_EQ(out, "sentinel") << what;
  }
}

// --- Save files ------------------------------------------------------------------------

TEST_F(StorageTest, RecordsRoundTripInMemberOrderPlainOrSealed) {
  for (bool encrypt : {false, true}) {
    SCOPED_TRACE(encrypt ? "sealed" : "plain");
    SaveFileSettings settings = Sealed();
    settings.encrypt = encrypt;
    ASSERT_TRUE(SaveFiles::Save("Save0", Record(7), settings).Ok());

    const std::string bytes = ReadBytes(Folder() / "Save0");
    EXPECT_EQ(bytes.find("secret-marker") != std::string::npos, !encrypt);
    EXPECT_EQ(SaveCipher::LooksSealed(bytes), encrypt);

    nlohmann::ordered_json loaded;
    ASSERT_TRUE(SaveFiles::Load("Save0", loaded, settings).Ok());
    EXPECT_EQ(loaded.dump(), Record(7).dump());
  }
}

TEST_F(StorageTest, UnsetPasswordMeansTheConfiguredOne) {
  SaveFileSettings byDefault;
  byDefault.encrypt = true;
  ASSERT_TRUE(SaveFiles::Save("Save0", Record(1), byDefault).Ok());

  SaveFileSettings shipped = byDefault;
  shipped.password = std::string(Storage::ShippedSavePassword());
  nlohmann::ordered_json loaded;
  EXPECT_TRUE(SaveFiles::Load("Save0", loaded, shipped).Ok());
  EXPECT_EQ(SaveFiles::Load("Save0", loaded, Sealed()).kind, StorageErrorKind::Corrupt);
}

TEST_F(StorageTest, LoadFailuresSayWhatWentWrongWithoutShowingTheText) {
  const std::string clearText = "not json: secret-marker {";
  std::string sealedNotJson;
  ASSERT_TRUE(SaveCipher::Seal(clearText, kPassword, sealedNotJson).Ok());
  std::string sealedGood;
  ASSERT_TRUE(SaveCipher::Seal(Record(1).dump(), kPassword, sealedGood).Ok());
  std::string tampered = sealedGood;
  tampered[SaveCipher::HeaderSize + 3] ^= 0x20;

  struct Case {
    const char* what;
    std::optional<std::string> bytes; // none: no file
    bool encrypt;
    StorageErrorKind kind;
  } cases[] = {
      {"missing file", std::nullopt, true, StorageErrorKind::NotFound},
      {"sealed text that is not JSON", sealedNotJson, true, StorageErrorKind::Corrupt},
      {"plain text that is not JSON", clearText, false, StorageErrorKind::Corrupt},
      {"tampered", tampered, true, StorageErrorKind::Corrupt},
      {"truncated", sealedGood.substr(0, sealedGood.size() - 5), true, StorageErrorKind::Corrupt},
      {"plain bytes read as sealed", Record(1).dump(), true, StorageErrorKind::Corrupt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove(Folder() / "Save0", ec);
    if (c.bytes) WriteBytes(Folder() / "Save0", *c.bytes);
    SaveFileSettings settings = Sealed();
    settings.encrypt = c.encrypt;

    nlohmann::ordered_json out = "sentinel";
    auto status = SaveFiles::Load("Save0", out, settings);
    EXPECT_EQ(status.kind, c.kind);
    EXPECT_EQ(out, "sentinel");
    EXPECT_EQ(status.message.find("secret-marker"), std::string::npos) << status.message;
  }
}

TEST_F(StorageTest, UnparsableTextIsNamedByLengthAndHash) {
  const std::string text = "{\"a\": secret-marker";
  nlohmann::ordered_json out;
  auto status = SaveFiles::ParseJson(text, out);
  EXPECT_EQ(status.kind, StorageErrorKind::Corrupt);
  EXPECT_NE(status.message.find(SaveCipher::Fingerprint(text)), std::string::npos) << status.message;
  EXPECT_EQ(status.message.find("secret"), std::string::npos) << status.message;
  EXPECT_NE(SaveCipher::Fingerprint(text), SaveCipher::Fingerprint(text + " "));
}

TEST_F(StorageTest, NamesThatLeaveTheSaveFolderAreRefused) {
  for (const char* name : {"", ".", "..", "../escape", "sub/Save0", "sub\\Save0", ".Save0.tmp"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(SaveFiles::PathOf(name).has_value());
    EXPECT_FALSE(SaveFiles::Save(name, Record(1)).Ok());
    EXPECT_FALSE(SaveFiles::Copy("Save0", name).Ok());
    EXPECT_FALSE(SaveFiles::Exists(name));
  }
  EXPECT_FALSE(fs::exists(Folder().parent_path() / "escape"));
  EXPECT_TRUE(RawListing(Folder()).empty());
}

TEST_F(StorageTest, CopyMoveAndDeleteKeepFilesWhole) {
  ASSERT_TRUE(SaveFiles::Save("A", Record(1)).Ok());
  ASSERT_TRUE(SaveFiles::Save("B", Record(2)).Ok());
  const std::string a = ReadBytes(Folder() / "A");

  // Missing sources do nothing and are not failures.
  EXPECT_TRUE(SaveFiles::Copy("Missing", "B").Ok());
  EXPECT_TRUE(SaveFiles::Move("Missing", "B").Ok());
  EXPECT_TRUE(SaveFiles::Delete("Missing").Ok());
  EXPECT_EQ(ReadBytes(Folder() / "B"), Record(2).dump());

  ASSERT_TRUE(SaveFiles::Copy("A", "B").Ok());
  EXPECT_EQ(ReadBytes(Folder() / "B"), a);
  EXPECT_TRUE(SaveFiles::Exists("A"));

  ASSERT_TRUE(SaveFiles::Save("B", Record(3)).Ok());
  ASSERT_TRUE(SaveFiles::Move("B", "A").Ok());
  EXPECT_FALSE(SaveFiles::Exists("B"));
  EXPECT_EQ(ReadBytes(Folder() / "A"), Record(3).dump());

  ASSERT_TRUE(SaveFiles::Delete("A").Ok());
  EXPECT_TRUE(RawListing(Folder()).empty());
}

TEST_F(StorageTest, CopiesStayApartFromTheirSourceWhateverIsLeftBehind) {
  ASSERT_TRUE(SaveFiles::Save("A", Record(1)).Ok());
  ASSERT_TRUE(SaveFiles::Copy("A", "B").Ok());
  ASSERT_TRUE(SaveFiles::Save("A", Record(2)).Ok());
  EXPECT_EQ(ReadBytes(Folder() / "B"), Record(1).dump());

  // Copying onto a name of the same file leaves no temporary behind.
  ASSERT_TRUE(SaveFiles::Copy("B", "A").Ok());
  ASSERT_TRUE(SaveFiles::Copy("A", "B").Ok());
  EXPECT_EQ(RawListing(Folder()), (std::vector<std::string>{"A", "B"}));

  // A copy cut off before its rename leaves a temporary naming the source; the next write
  // of the target must not write through it.
  ASSERT_EQ(::link((Folder() / "A").c_str(), FileIO::TemporaryFor(Folder() / "C").c_str()), 0);
  ASSERT_TRUE(SaveFiles::Save("C", Record(3)).Ok());
  EXPECT_EQ(ReadBytes(Folder() / "A"), Record(1).dump());
  EXPECT_EQ(ReadBytes(Folder() / "C"), Record(3).dump());

  // A copy may share the bytes on disk, a duplicate never: damage done to its source in
  // place does not reach it.
  ASSERT_TRUE(SaveFiles::Duplicate("A", "D").Ok());
  EXPECT_TRUE(SaveFiles::Duplicate("Missing", "E").Ok());
  EXPECT_FALSE(SaveFiles::Exists("E"));
  testsupport::DamageOneByte(Folder() / "A");
  EXPECT_EQ(ReadBytes(Folder() / "D"), Record(1).dump());
}

TEST_F(StorageTest, ListingAndCleanupSkipAndDropInterruptedTemporaries) {
  ASSERT_TRUE(SaveFiles::Save("Save0", Record(1)).Ok());
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);

  // Left by this process, by one that has ended, by an older build, and one of a process
  // that still runs: its write may be in progress.
  WriteBytes(FileIO::TemporaryFor(Folder() / "Save0-Recovery"), "half a copy");
  WriteBytes(FileIO::TemporaryFor(Folder() / "Save0", static_cast<int>(ended)), "half a save");
  WriteBytes(Folder() / ".Save0-backup.tmp", "half a backup");
  const fs::path running = FileIO::TemporaryFor(Folder() / "Save0", static_cast<int>(::getppid()));
  WriteBytes(running, "a save being written");

  EXPECT_EQ(SaveFiles::List(), std::vector<std::string>{"Save0"});
  SaveFiles::RemoveTemporaries();
  EXPECT_EQ(RawListing(Folder()), (std::vector<std::string>{running.filename().string(), "Save0"}));
}

// Another start of the game on the same data folder writes the same file at the same time.
TEST_F(StorageTest, TwoProcessesWritingOneFileAtOnceBothSucceed) {
  struct Case {
    const char* what;
    fs::path file;
    std::function<bool(int)> write;
    std::function<int()> read;
  } cases[] = {
      {"a save file", Folder() / "Save0",
       [](int coins) { return SaveFiles::Save("Save0", Record(coins), Sealed()).Ok(); },
       [] {
         nlohmann::ordered_json loaded;
         return SaveFiles::Load("Save0", loaded, Sealed()).Ok() ? loaded["Coins"].get<int>() : -1;
       }},
      {"the preferences", Preferences::FilePath(),
       [](int coins) {
         Preferences::SetInt("Coins", coins);
         return Preferences::Save();
       },
       [] {
         Preferences::Reload();
         return Preferences::GetInt("Coins", -1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool inChild = false;
    int childStatus = -1;
    // The other process starts and finishes its write while this one is half way through.
    Storage::SetFileStepHook([&](FileStep step, const fs::path& path) {
      if (inChild || childStatus != -1 || step != FileStep::Write ||
          !path.filename().string().starts_with("." + c.file.filename().string() + ".")) {
        return 0;
      }
      const pid_t child = ::fork();
      if (child == 0) {
        inChild = true;
        ::_exit(c.write(2) ? 0 : 1);
      }
      ::waitpid(child, &childStatus, 0);
      return 0;
    });
    LogCapture quiet;
    const bool written = c.write(1);
    Storage::SetFileStepHook({});

    EXPECT_TRUE(written);
    ASSERT_TRUE(WIFEXITED(childStatus));
    EXPECT_EQ(WEXITSTATUS(childStatus), 0) << "the other process's write failed";
    EXPECT_EQ(c.read(), 1) << "the later rename wins";
    EXPECT_EQ(RawListing(Folder()), std::vector<std::string>{c.file.filename().string()});
    fs::remove(c.file);
    Preferences::Reload();
  }
}

// --- Failures of the disk --------------------------------------------------------------

TEST_F(StorageTest, AWriteThatFailsAtAnyStepLeavesTheOldFileAndNoTemporary) {
  struct Case {
    FileStep step;
    int error;
    StorageErrorKind kind;
    bool replaced; // the step comes after the rename
  } cases[] = {
      {FileStep::Open, ENOSPC, StorageErrorKind::DiskFull, false},
      {FileStep::Write, ENOSPC, StorageErrorKind::DiskFull, false},
      {FileStep::Write, EDQUOT, StorageErrorKind::DiskFull, false},
      {FileStep::Sync, EIO, StorageErrorKind::Io, false},
      {FileStep::Rename, EACCES, StorageErrorKind::Io, false},
      {FileStep::SyncFolder, EIO, StorageErrorKind::Io, true},
  };
  const SaveFileSettings settings = Sealed();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(FileStepName(c.step)) + " errno " + std::to_string(c.error));
    ASSERT_TRUE(SaveFiles::Save("Save0", Record(1), settings).Ok());
    Storage::SetFileStepHook([&](FileStep step, const fs::path&) { return step == c.step ? c.error : 0; });
    auto status = SaveFiles::Save("Save0", Record(2), settings);
    Storage::SetFileStepHook({});

    EXPECT_EQ(status.kind, c.kind);
    EXPECT_EQ(status.DiskFull(), c.kind == StorageErrorKind::DiskFull);
    EXPECT_EQ(status.code, c.error);
    nlohmann::ordered_json loaded;
    ASSERT_TRUE(SaveFiles::Load("Save0", loaded, settings).Ok());
    EXPECT_EQ(loaded["Coins"], c.replaced ? 2 : 1);
    EXPECT_EQ(RawListing(Folder()), std::vector<std::string>{"Save0"});
  }
}

TEST_F(StorageTest, AMissingOrUnmakeableFolderIsAClearFailure) {
  auto direct = FileIO::WriteAtomic(Folder() / "no" / "such" / "file", "bytes");
  EXPECT_EQ(direct.kind, StorageErrorKind::NotFound);
  EXPECT_NE(direct.message.find("no/such"), std::string::npos);

  // The save folder is made when missing, but not under a regular file.
  WriteBytes(Folder() / "plainfile", "x");
  SaveFileSettings blocked = Sealed();
  blocked.basePath = Folder() / "plainfile" / "saves";
  auto status = SaveFiles::Save("Save0", Record(1), blocked);
  EXPECT_FALSE(status.Ok());
  EXPECT_FALSE(status.message.empty());

  SaveFileSettings nested = Sealed();
  nested.basePath = "slot1/saves";
  ASSERT_TRUE(SaveFiles::Save("Save0", Record(1), nested).Ok());
  EXPECT_TRUE(fs::is_regular_file(Folder() / "slot1/saves/Save0"));
}

// --- The password setting --------------------------------------------------------------

TEST_F(StorageTest, PasswordComesFromTheEnvironmentThenTheSettingsFileThenTheShippedDefault) {
  struct Case {
    const char* what;
    const char* env;                     // null: unset
    std::optional<std::string> settings; // none: no settings file
    std::string expected;
  } cases[] = {
      {"nothing set", nullptr, std::nullopt, std::string(Storage::ShippedSavePassword())},
      {"settings file", nullptr, R"({"savePassword":"from file"})", "from file"},
      {"environment wins", "from env", R"({"savePassword":"from file"})", "from env"},
      {"empty environment is unset", "", R"({"savePassword":"from file"})", "from file"},
      {"settings without the key", nullptr, R"({"other":1})", std::string(Storage::ShippedSavePassword())},
      {"empty setting", nullptr, R"({"savePassword":""})", std::string(Storage::ShippedSavePassword())},
      {"malformed settings", nullptr, R"({"savePassword":"half)", std::string(Storage::ShippedSavePassword())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.env) {
      ::setenv(Storage::PasswordVariable.data(), c.env, 1);
    } else {
      ::unsetenv(Storage::PasswordVariable.data());
    }
    std::error_code ec;
    fs::remove(Folder() / Storage::SettingsFileName, ec);
    if (c.settings) WriteBytes(Folder() / Storage::SettingsFileName, *c.settings);
    LogCapture log;
    EXPECT_EQ(Storage::SavePassword(), c.expected);
    for (const auto& line : log.Lines())
      EXPECT_EQ(line.text.find("half"), std::string::npos) << line.text;
  }
}

TEST_F(StorageTest, ThePasswordNeverReachesTheLog) {
  const std::string password = "never-log-this-password";
  ::setenv(Storage::PasswordVariable.data(), password.c_str(), 1);
  LogCapture log;
  SaveFileSettings settings;
  settings.encrypt = true;
  ASSERT_TRUE(SaveFiles::Save("Save0", Record(1), settings).Ok());
  nlohmann::ordered_json loaded;
  ASSERT_TRUE(SaveFiles::Load("Save0", loaded, settings).Ok());
  ::setenv(Storage::PasswordVariable.data(), "another", 1);
  auto failed = SaveFiles::Load("Save0", loaded, settings);
  EXPECT_FALSE(failed.Ok());
  EXPECT_EQ(failed.message.find(password), std::string::npos) << failed.message;
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.text.find(password), std::string::npos) << line.text;
}
