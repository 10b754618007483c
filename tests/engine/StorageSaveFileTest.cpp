/*
 * Checks the sealing of save texts, the save files built on it, and the lookup of the password
 * they use. A sealed file is a magic, a format byte, a header with random salts and a nonce, the
 * encrypted text and a tag; the format follows from the kind of password and decides whether a
 * slow key stretch is needed. Files are written to a temporary in the same folder and renamed into
 * place, so an interrupted or failed write leaves the old file readable. The fixture points the
 * shared storage settings at a temporary folder and restores them afterwards. Failures are made
 * with a hook on the write steps, and competing processes with fork.
 */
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
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Has letters beyond f and spaces, so it does not count as an application secret and takes the
// stretched path.
constexpr const char* kPassword = "correct horse battery staple";

// Each suite's temp folders carry its own prefix.
class TempDir : public testsupport::TempDir {
public:
  TempDir() : testsupport::TempDir("kelvra-storage") {}
};

// Puts an environment variable back as it was when the guard was made, so a test may change it
// freely.
class EnvGuard {
public:
  // The value is copied, because the pointer from getenv may not survive a later setenv. An empty
  // optional means the variable was not set, which differs from set but empty.
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~EnvGuard() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, at a moment of its own.
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

private:
  // Held as a pointer and not copied, so the name must outlive the guard.
  const char* name_;
  std::optional<std::string> saved_;
};

// Gives an empty string when the file cannot be opened, so a check on its content fails instead of
// crashing.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every entry of the folder, temporaries included.
std::vector<std::string> RawListing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // The order of a directory walk is unspecified. After sorting, names with a leading dot come
  // before the capital letters used for saves.
  std::sort(names.begin(), names.end());
  return names;
}

// Names its password outright, so these settings do not depend on the environment or on a settings
// file.
SaveFileSettings Sealed() {
  SaveFileSettings settings;
  settings.encrypt = true;
  settings.password = kPassword;
  return settings;
}

// Zeta stands before Coins, so a writer that sorted the members would be noticed. The text
// "secret-marker" is what the tests search for in files and messages that must not show it.
nlohmann::ordered_json Record(int coins) {
  nlohmann::ordered_json record;
  record["Zeta"] = "first member, so order shows";
  record["Coins"] = coins;
  record["Items"] = {"hat", "secret-marker"};
  return record;
}

class StorageTest : public ::testing::Test {
protected:
  // The storage settings are static and shared by the process, so each test begins by setting them
  // itself. The variable is unset here, after password_ has recorded its value.
  void SetUp() override {
    ::unsetenv(Storage::PasswordVariable.data());
    Storage::SetDataDir(dir_.Path());
    Storage::SetFileStepHook({});
  }
  // Runs before dir_ is destroyed, so storage no longer points at the folder when that goes.
  void TearDown() override {
    Storage::SetFileStepHook({});
    Storage::SetDataDir({});
  }

  fs::path Folder() const { return dir_.Path(); }

  // As a member it is built before SetUp and destroyed after TearDown, so it spans both changes to
  // the variable.
  EnvGuard password_{Storage::PasswordVariable.data()};
  TempDir dir_;
};

} // namespace

// --- Sealing ---------------------------------------------------------------------------

// The two kinds of password a write can be under: the shipped application secret, and a
// password a person chose (which alone is stretched).
struct PasswordCase {
  const char* what;
  std::string password;
  // The format byte that Seal is expected to choose for this password.
  std::uint8_t format;
};

std::vector<PasswordCase> PasswordCases() {
  return {{"shipped secret", std::string(Storage::ShippedSavePassword()), SaveCipher::SecretFormat},
          {"chosen password", kPassword, SaveCipher::PassphraseFormat}};
}

TEST(SaveCipherTest, SealedTextOpensOnlyWithItsPassword) {
  const std::string plain = R"({"Coins":10,"Name":"plain marker"})";
  for (const auto& c : PasswordCases()) {
    SCOPED_TRACE(c.what);
    std::string sealed;
    ASSERT_TRUE(SaveCipher::Seal(plain, c.password, sealed).Ok());
    EXPECT_TRUE(SaveCipher::LooksSealed(sealed));
    // Guards the read of the format byte that sits directly behind the magic.
    ASSERT_GT(sealed.size(), SaveCipher::Magic.size());
    EXPECT_EQ(static_cast<std::uint8_t>(sealed[SaveCipher::Magic.size()]), c.format);
    // The encrypted text is exactly as long as the plain one, so the sizes add up without padding.
    EXPECT_EQ(sealed.size(), SaveCipher::HeaderSize(c.format) + plain.size() + SaveCipher::TagSize);
    EXPECT_EQ(sealed.find("plain marker"), std::string::npos);

    std::string opened;
    ASSERT_TRUE(SaveCipher::Open(sealed, c.password, opened).Ok());
    EXPECT_EQ(opened, plain);

    // An ordinary phrase, a run of 32 hex digits that takes the application secret's path, and the
    // right password with one character more.
    for (const std::string& other : {std::string("another password"), std::string(32, 'A'), c.password + "0"}) {
      std::string untouched = "sentinel";
      auto status = SaveCipher::Open(sealed, other, untouched);
      // A wrong password gives the same kind of error as damage, and the output keeps what it held
      // before.
      EXPECT_EQ(status.kind, StorageErrorKind::Corrupt) << other;
      EXPECT_EQ(untouched, "sentinel");
    }
  }
}

TEST(SaveCipherTest, OnlyAWholeRunOfHexDigitsCountsAsAnApplicationSecret) {
  // The limit is 32 digits: 31 fail while 32 and 64 pass, in either case of letter. One g at the
  // end or a space in the middle turns the whole text into a chosen password.
  const struct {
    std::string password;
    bool secret;
  } cases[] = {{std::string(Storage::ShippedSavePassword()), true},
               {"0123456789abcdefABCDEF0123456789", true},
               {std::string(64, 'f'), true},
               {std::string(31, 'A'), false},
               {"0123456789abcdefABCDEF012345678g", false},
               {"0123456789abcdef 0123456789abcdef", false},
               {kPassword, false},
               {"", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(SaveCipher::IsApplicationSecret(c.password), c.secret) << c.password;
  }
}

TEST(SaveCipherTest, EveryWriteHasAFreshSaltAndNonceAndTheShippedSecretIsNeverStretched) {
  const std::string secret(Storage::ShippedSavePassword());
  // With a cached key a stretch could go uncounted, so the cache is emptied before the counter is
  // read.
  SaveCipher::ClearKeyCache();
  const auto before = SaveCipher::StretchCount();
  std::string first;
  std::string second;
  ASSERT_TRUE(SaveCipher::Seal("same text", secret, first).Ok());
  ASSERT_TRUE(SaveCipher::Seal("same text", secret, second).Ok());

  // The salt follows the magic and the one format byte, and the nonce follows the salt.
  const std::size_t saltAt = SaveCipher::Magic.size() + 1;
  const std::size_t nonceAt = saltAt + SaveCipher::SaltSize;
  EXPECT_NE(first.substr(saltAt, SaveCipher::SaltSize), second.substr(saltAt, SaveCipher::SaltSize));
  EXPECT_NE(first.substr(nonceAt, SaveCipher::NonceSize), second.substr(nonceAt, SaveCipher::NonceSize));
  // The text is the same both times, so a different body shows that the fresh salt and nonce
  // really take part.
  EXPECT_NE(first.substr(SaveCipher::HeaderSize(SaveCipher::SecretFormat)),
            second.substr(SaveCipher::HeaderSize(SaveCipher::SecretFormat)));

  std::string opened;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(SaveCipher::Open(first, secret, opened).Ok());
    ASSERT_TRUE(SaveCipher::Open(second, secret, opened).Ok());
  }
  // Two seals and six opens leave the counter where it was.
  EXPECT_EQ(SaveCipher::StretchCount(), before);
}

TEST(SaveCipherTest, AChosenPasswordIsStretchedOncePerRunAndItsFilesStillGetKeysOfTheirOwn) {
  SaveCipher::ClearKeyCache();
  std::string earlier;
  ASSERT_TRUE(SaveCipher::Seal("from an earlier run", kPassword, earlier).Ok());
  SaveCipher::ClearKeyCache(); // as if the game started again
  const auto before = SaveCipher::StretchCount();

  std::string opened;
  // These opens, the two seals and the open after them all share one stretch, made by the first
  // open.
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(SaveCipher::Open(earlier, kPassword, opened).Ok());
  std::string first;
  std::string second;
  ASSERT_TRUE(SaveCipher::Seal("next save", kPassword, first).Ok());
  ASSERT_TRUE(SaveCipher::Seal("next save", kPassword, second).Ok());
  ASSERT_TRUE(SaveCipher::Open(first, kPassword, opened).Ok());
  EXPECT_EQ(SaveCipher::StretchCount() - before, 1u);

  // The writes keep the stretch salt of the file read, and each takes a file salt of its own.
  const std::size_t stretchAt = SaveCipher::Magic.size() + 1;
  // This format has two salts in a row: the one the password is stretched with, then the one that
  // makes the file's own key from the result.
  const std::size_t saltAt = stretchAt + SaveCipher::SaltSize;
  // Sharing the stretch salt is what lets the stretched key be used again. The file salts must
  // differ, or both files would be under one key.
  EXPECT_EQ(first.substr(stretchAt, SaveCipher::SaltSize), earlier.substr(stretchAt, SaveCipher::SaltSize));
  EXPECT_EQ(second.substr(stretchAt, SaveCipher::SaltSize), earlier.substr(stretchAt, SaveCipher::SaltSize));
  EXPECT_NE(first.substr(saltAt, SaveCipher::SaltSize), second.substr(saltAt, SaveCipher::SaltSize));

  // A file that fails its tag does not choose the stretch salt of later writes.
  std::string planted = earlier;
  // Changes one byte of the stretch salt, so the password leads to another key and the tag cannot
  // match.
  planted[stretchAt] = static_cast<char>(planted[stretchAt] ^ 0x55);
  EXPECT_EQ(SaveCipher::Open(planted, kPassword, opened).kind, StorageErrorKind::Corrupt);
  std::string third;
  ASSERT_TRUE(SaveCipher::Seal("after the planted file", kPassword, third).Ok());
  // The salt is still that of the last file that opened properly. Taking it over before the tag
  // was checked would let a damaged file set it.
  EXPECT_EQ(third.substr(stretchAt, SaveCipher::SaltSize), earlier.substr(stretchAt, SaveCipher::SaltSize));
}

TEST(SaveCipherTest, AnyChangedByteOrLengthFailsTheTagAndYieldsNothing) {
  for (const auto& c : PasswordCases()) {
    SCOPED_TRACE(c.what);
    std::string sealed;
    ASSERT_TRUE(SaveCipher::Seal(R"({"Coins":99})", c.password, sealed).Ok());
    const std::size_t headerSize = SaveCipher::HeaderSize(c.format);

    std::vector<std::pair<std::string, std::string>> damaged;
    // Covers the whole file, from the magic and the format byte through salts and nonce to the
    // tag, one changed bit at a time.
    for (std::size_t i = 0; i < sealed.size(); ++i) {
      std::string copy = sealed;
      copy[i] = static_cast<char>(copy[i] ^ 0x01);
      damaged.emplace_back("bit flipped at byte " + std::to_string(i), copy);
    }
    // The other formats' numbers: the header read by another layout or key rule.
    for (std::uint8_t format : {std::uint8_t{0}, SaveCipher::LegacyFormat, SaveCipher::SecretFormat,
                                SaveCipher::PassphraseFormat, std::uint8_t{4}, std::uint8_t{255}}) {
      // The file's own format number would leave the bytes unchanged, and that copy would rightly
      // open.
      if (format == c.format) continue;
      std::string copy = sealed;
      copy[SaveCipher::Magic.size()] = static_cast<char>(format);
      damaged.emplace_back("format byte " + std::to_string(format), copy);
    }
    // The lengths sit on the borders a reader has to check: nothing, the magic alone, one byte
    // short of the header, and one byte short of header and tag together, where even an empty text
    // would not fit.
    for (std::size_t length : {std::size_t{0}, SaveCipher::Magic.size(), headerSize - 1,
                               headerSize + SaveCipher::TagSize - 1, sealed.size() / 2, sealed.size() - 1}) {
      damaged.emplace_back("cut to " + std::to_string(length) + " bytes", sealed.substr(0, length));
    }
    // Extra bytes must not be ignored, so being too long is an error as well.
    damaged.emplace_back("one byte appended", sealed + "x");

    for (const auto& [what, bytes] : damaged) {
      std::string out = "sentinel";
      auto status = SaveCipher::Open(bytes, c.password, out);
      EXPECT_EQ(status.kind, StorageErrorKind::Corrupt) << what;
      EXPECT_EQ(out, "sentinel") << what;
    }
  }
}

// Files sealed by earlier builds, one of each format: format 1 is what the game wrote before
// keys were made by format (every file's key stretched from the password). Each still opens,
// at the cost its format names, and refuses damage and other passwords; the next write of
// one is in the current format for its password.
TEST(SaveCipherTest, FilesSealedByEarlierBuildsInEveryFormatStillOpen) {
  const std::string text =
      R"({"PlayerSave":{"CurrentStageId":4,"SessionCount":3,"Note":"sealed by an earlier build"}})";
  // Without the variable the fixtures are looked for relative to the working directory, so the
  // test then has to run from the source folder.
  const char* source = std::getenv("KELVRA_SOURCE_DIR");
  const fs::path fixtures = fs::path(source ? source : ".") / "tests/engine/fixtures/storage";
  const std::string secret(Storage::ShippedSavePassword());
  const struct {
    const char* file;
    std::string password;
    std::uint8_t format;
    // Stretches expected for two opens from an empty cache: 0 for the unstretched format,
    // otherwise 1, since the second open uses the kept key.
    std::size_t stretches;
    // The format Seal chooses for the same password. It depends on the password and not on the
    // file read, so a format 1 file under the shipped secret is rewritten in the secret format.
    std::uint8_t rewritten;
  } cases[] = {
      {"format1-shipped.sealed", secret, SaveCipher::LegacyFormat, 1, SaveCipher::SecretFormat},
      {"format1-passphrase.sealed", kPassword, SaveCipher::LegacyFormat, 1, SaveCipher::PassphraseFormat},
      {"format2-shipped.sealed", secret, SaveCipher::SecretFormat, 0, SaveCipher::SecretFormat},
      {"format3-passphrase.sealed", kPassword, SaveCipher::PassphraseFormat, 1, SaveCipher::PassphraseFormat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string sealed = ReadBytes(fixtures / c.file);
    ASSERT_GT(sealed.size(), SaveCipher::Magic.size());
    ASSERT_EQ(static_cast<std::uint8_t>(sealed[SaveCipher::Magic.size()]), c.format);

    // Keys kept from the case before would hide a stretch, since several cases share a password.
    SaveCipher::ClearKeyCache();
    const auto before = SaveCipher::StretchCount();
    std::string opened;
    ASSERT_TRUE(SaveCipher::Open(sealed, c.password, opened).Ok());
    EXPECT_EQ(opened, text);
    ASSERT_TRUE(SaveCipher::Open(sealed, c.password, opened).Ok());
    EXPECT_EQ(SaveCipher::StretchCount() - before, c.stretches) << "a stretched key is kept for the run";

    std::string untouched = "sentinel";
    EXPECT_EQ(SaveCipher::Open(sealed, "another password", untouched).kind, StorageErrorKind::Corrupt);
    std::string tampered = sealed;
    // Changes a byte of the encrypted text just behind the header, whose size depends on the
    // format.
    tampered[SaveCipher::HeaderSize(c.format) + 2] ^= 0x04;
    EXPECT_EQ(SaveCipher::Open(tampered, c.password, untouched).kind, StorageErrorKind::Corrupt);
    EXPECT_EQ(SaveCipher::Open(sealed.substr(0, sealed.size() - 1), c.password, untouched).kind,
              StorageErrorKind::Corrupt);
    EXPECT_EQ(untouched, "sentinel");

    // A write after the read: the key the read stretched serves, nothing is stretched again.
    SaveCipher::ClearKeyCache();
    // Refills the emptied cache from this one file, so the count taken next already includes the
    // one stretch the read may need.
    ASSERT_TRUE(SaveCipher::Open(sealed, c.password, opened).Ok());
    const auto afterRead = SaveCipher::StretchCount();
    std::string rewritten;
    ASSERT_TRUE(SaveCipher::Seal(opened, c.password, rewritten).Ok());
    EXPECT_EQ(static_cast<std::uint8_t>(rewritten[SaveCipher::Magic.size()]), c.rewritten);
    // Opening the new file must not stretch either, which holds only if the writer kept the
    // stretch salt whose key is already cached.
    ASSERT_TRUE(SaveCipher::Open(rewritten, c.password, opened).Ok());
    EXPECT_EQ(opened, text);
    EXPECT_EQ(SaveCipher::StretchCount(), afterRead) << "the rewrite stretches nothing more";
  }
}

// --- Save files ------------------------------------------------------------------------

TEST_F(StorageTest, RecordsRoundTripInMemberOrderPlainOrSealed) {
  for (bool encrypt : {false, true}) {
    SCOPED_TRACE(encrypt ? "sealed" : "plain");
    SaveFileSettings settings = Sealed();
    // The password stays set in the plain case too, so it is this flag that decides and not the
    // presence of a password.
    settings.encrypt = encrypt;
    ASSERT_TRUE(SaveFiles::Save("Save0", Record(7), settings).Ok());

    const std::string bytes = ReadBytes(Folder() / "Save0");
    // One check for both rounds: the marker must be visible in the plain file and hidden in the
    // sealed one.
    EXPECT_EQ(bytes.find("secret-marker") != std::string::npos, !encrypt);
    EXPECT_EQ(SaveCipher::LooksSealed(bytes), encrypt);

    nlohmann::ordered_json loaded;
    ASSERT_TRUE(SaveFiles::Load("Save0", loaded, settings).Ok());
    // Compared as text, so a change in the order of the members counts as a difference.
    EXPECT_EQ(loaded.dump(), Record(7).dump());
  }
}

TEST_F(StorageTest, UnsetPasswordMeansTheConfiguredOne) {
  SaveFileSettings byDefault;
  // No password is given, so it is looked up. The fixture has unset the variable and there is no
  // settings file, which leaves the shipped secret.
  byDefault.encrypt = true;
  ASSERT_TRUE(SaveFiles::Save("Save0", Record(1), byDefault).Ok());

  SaveFileSettings shipped = byDefault;
  shipped.password = std::string(Storage::ShippedSavePassword());
  nlohmann::ordered_json loaded;
  EXPECT_TRUE(SaveFiles::Load("Save0", loaded, shipped).Ok());
  // Opening with a password other than the one looked up must fail, or the first check would prove
  // little.
  EXPECT_EQ(SaveFiles::Load("Save0", loaded, Sealed()).kind, StorageErrorKind::Corrupt);
}

TEST_F(StorageTest, LoadFailuresSayWhatWentWrongWithoutShowingTheText) {
  const std::string clearText = "not json: secret-marker {";
  std::string sealedNotJson;
  // Seals text that is not JSON under the right password, so the load passes the tag and fails
  // afterwards in the parser.
  ASSERT_TRUE(SaveCipher::Seal(clearText, kPassword, sealedNotJson).Ok());
  std::string sealedGood;
  ASSERT_TRUE(SaveCipher::Seal(Record(1).dump(), kPassword, sealedGood).Ok());
  std::string tampered = sealedGood;
  // The offset is counted from the end of the header, so the change falls in the encrypted text
  // and not in the salts or the nonce.
  tampered[SaveCipher::HeaderSize(SaveCipher::FormatFor(kPassword)) + 3] ^= 0x20;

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
    // The error code overload is used because on the first round there may be no file to remove.
    fs::remove(Folder() / "Save0", ec);
    if (c.bytes) WriteBytes(Folder() / "Save0", *c.bytes);
    SaveFileSettings settings = Sealed();
    settings.encrypt = c.encrypt;

    // A failed load must leave this value alone, so a caller can keep its defaults.
    nlohmann::ordered_json out = "sentinel";
    auto status = SaveFiles::Load("Save0", out, settings);
    EXPECT_EQ(status.kind, c.kind);
    EXPECT_EQ(out, "sentinel");
    // Parser messages tend to quote the text near the error, which would put save content into
    // logs.
    EXPECT_EQ(status.message.find("secret-marker"), std::string::npos) << status.message;
  }
}

TEST_F(StorageTest, UnparsableTextIsNamedByLengthAndHash) {
  const std::string text = "{\"a\": secret-marker";
  nlohmann::ordered_json out;
  auto status = SaveFiles::ParseJson(text, out);
  EXPECT_EQ(status.kind, StorageErrorKind::Corrupt);
  // The fingerprint lets two reports be recognised as the same text without showing it.
  EXPECT_NE(status.message.find(SaveCipher::Fingerprint(text)), std::string::npos) << status.message;
  EXPECT_EQ(status.message.find("secret"), std::string::npos) << status.message;
  // A single added space is enough to give another fingerprint.
  EXPECT_NE(SaveCipher::Fingerprint(text), SaveCipher::Fingerprint(text + " "));
}

TEST_F(StorageTest, NamesThatLeaveTheSaveFolderAreRefused) {
  // Besides the empty name and the dot names, both kinds of slash are refused on every platform,
  // as is a leading dot, which marks temporaries.
  for (const char* name : {"", ".", "..", "../escape", "sub/Save0", "sub\\Save0", ".Save0.tmp"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(SaveFiles::PathOf(name).has_value());
    EXPECT_FALSE(SaveFiles::Save(name, Record(1)).Ok());
    // Save0 does not exist, and copying a missing source counts as success, so this failure shows
    // that the target name is checked before the source.
    EXPECT_FALSE(SaveFiles::Copy("Save0", name).Ok());
    EXPECT_FALSE(SaveFiles::Exists(name));
  }
  // Looks beside the save folder, where "../escape" would have ended up.
  EXPECT_FALSE(fs::exists(Folder().parent_path() / "escape"));
  EXPECT_TRUE(RawListing(Folder()).empty());
}

TEST_F(StorageTest, CopyMoveAndDeleteKeepFilesWhole) {
  ASSERT_TRUE(SaveFiles::Save("A", Record(1)).Ok());
  ASSERT_TRUE(SaveFiles::Save("B", Record(2)).Ok());
  // Kept as raw bytes, to show later that a copy carries over the file unchanged.
  const std::string a = ReadBytes(Folder() / "A");

  // Missing sources do nothing and are not failures.
  EXPECT_TRUE(SaveFiles::Copy("Missing", "B").Ok());
  EXPECT_TRUE(SaveFiles::Move("Missing", "B").Ok());
  EXPECT_TRUE(SaveFiles::Delete("Missing").Ok());
  // The missing sources must not have emptied or removed the target either.
  EXPECT_EQ(ReadBytes(Folder() / "B"), Record(2).dump());

  ASSERT_TRUE(SaveFiles::Copy("A", "B").Ok());
  EXPECT_EQ(ReadBytes(Folder() / "B"), a);
  EXPECT_TRUE(SaveFiles::Exists("A"));

  ASSERT_TRUE(SaveFiles::Save("B", Record(3)).Ok());
  // Moves onto an existing file: A is replaced as a whole, and the name B is gone.
  ASSERT_TRUE(SaveFiles::Move("B", "A").Ok());
  EXPECT_FALSE(SaveFiles::Exists("B"));
  EXPECT_EQ(ReadBytes(Folder() / "A"), Record(3).dump());

  ASSERT_TRUE(SaveFiles::Delete("A").Ok());
  EXPECT_TRUE(RawListing(Folder()).empty());
}

TEST_F(StorageTest, CopiesStayApartFromTheirSourceWhateverIsLeftBehind) {
  ASSERT_TRUE(SaveFiles::Save("A", Record(1)).Ok());
  ASSERT_TRUE(SaveFiles::Copy("A", "B").Ok());
  // Saving renames a new file over A. Writing into the old one would change B as well if the two
  // shared their bytes.
  ASSERT_TRUE(SaveFiles::Save("A", Record(2)).Ok());
  EXPECT_EQ(ReadBytes(Folder() / "B"), Record(1).dump());

  // Copying onto a name of the same file leaves no temporary behind.
  ASSERT_TRUE(SaveFiles::Copy("B", "A").Ok());
  // A and B may be two names of one file by now. A POSIX rename between two such names succeeds
  // without doing anything, so the temporary would stay unless it is removed separately.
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
  // As with a copy, a missing source is no failure and creates no target.
  EXPECT_TRUE(SaveFiles::Duplicate("Missing", "E").Ok());
  EXPECT_FALSE(SaveFiles::Exists("E"));
  // Changes the file itself instead of replacing it, which is the case where shared bytes would
  // let the damage through.
  testsupport::DamageOneByte(Folder() / "A");
  EXPECT_EQ(ReadBytes(Folder() / "D"), Record(1).dump());
}

TEST_F(StorageTest, ListingAndCleanupSkipAndDropInterruptedTemporaries) {
  ASSERT_TRUE(SaveFiles::Save("Save0", Record(1)).Ok());
  // A child that exits at once gives a process number that existed and is no longer running.
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  // Leaves with _exit, so the child does not run the exit handlers or the rest of the test
  // program.
  if (ended == 0) ::_exit(0);
  // Until it is waited for, an ended child still holds its process number and could pass for a
  // running one.
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);

  // Left by this process, by one that has ended, by an older build, and one of a process
  // that still runs: its write may be in progress.
  WriteBytes(FileIO::TemporaryFor(Folder() / "Save0-Recovery"), "half a copy");
  WriteBytes(FileIO::TemporaryFor(Folder() / "Save0", static_cast<int>(ended)), "half a save");
  WriteBytes(Folder() / ".Save0-backup.tmp", "half a backup");
  // The parent of the test process serves as another process that is still running.
  const fs::path running = FileIO::TemporaryFor(Folder() / "Save0", static_cast<int>(::getppid()));
  WriteBytes(running, "a save being written");

  // The listing hides the temporaries while they are still on disk.
  EXPECT_EQ(SaveFiles::List(), std::vector<std::string>{"Save0"});
  SaveFiles::RemoveTemporaries();
  // Cleanup drops three of the four. The one of the running process stays, because removing it
  // would break a write in progress.
  EXPECT_EQ(RawListing(Folder()), (std::vector<std::string>{running.filename().string(), "Save0"}));
}

// Another start of the game on the same data folder writes the same file at the same time.
TEST_F(StorageTest, TwoProcessesWritingOneFileAtOnceBothSucceed) {
  struct Case {
    const char* what;
    fs::path file;
    std::function<bool(int)> write;
    // Answers the stored number, or -1 when it cannot be read, which matches neither writer.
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
         // Forgets the values in memory, so the answer comes from the file and not from what this
         // process set.
         Preferences::Reload();
         return Preferences::GetInt("Coins", -1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set in the child's own copy of memory, so the child's write passes through the hook without
    // forking again.
    bool inChild = false;
    // Stays -1 until the child has been waited for, which also stops a second fork at a later
    // write step of this process.
    int childStatus = -1;
    // The other process starts and finishes its write while this one is half way through.
    Storage::SetFileStepHook([&](FileStep step, const fs::path& path) {
      // Acts on the first write to a temporary of the file in question, whose name starts with a
      // dot, the file name and another dot, such as ".Save0.".
      if (inChild || childStatus != -1 || step != FileStep::Write ||
          !path.filename().string().starts_with("." + c.file.filename().string() + ".")) {
        return 0;
      }
      // At this point the parent's temporary is open but not renamed. If both processes used the
      // same temporary name, the child would disturb it and one of the two writes would fail.
      const pid_t child = ::fork();
      if (child == 0) {
        inChild = true;
        ::_exit(c.write(2) ? 0 : 1);
      }
      ::waitpid(child, &childStatus, 0);
      // Lets the parent's step go on normally once the child is done.
      return 0;
    });
    LogCapture quiet;
    const bool written = c.write(1);
    // The hook refers to locals of this round, so it goes before they do.
    Storage::SetFileStepHook({});

    EXPECT_TRUE(written);
    // The exit status has a meaning only if the child ended by exiting and not by a signal, so
    // this is asserted first.
    ASSERT_TRUE(WIFEXITED(childStatus));
    EXPECT_EQ(WEXITSTATUS(childStatus), 0) << "the other process's write failed";
    // The child had finished with 2 before the parent renamed its own file into place, so 1 is
    // what remains.
    EXPECT_EQ(c.read(), 1) << "the later rename wins";
    EXPECT_EQ(RawListing(Folder()), std::vector<std::string>{c.file.filename().string()});
    fs::remove(c.file);
    // Drops the value held in memory together with the file removed above.
    Preferences::Reload();
  }
}

// --- Failures of the disk --------------------------------------------------------------

TEST_F(StorageTest, AWriteThatFailsAtAnyStepLeavesTheOldFileAndNoTemporary) {
  struct Case {
    FileStep step;
    // The errno the hook injects. Both a full disk and an exhausted quota must be reported as
    // DiskFull, whichever step meets them.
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
    // Puts the known old content back in each round, before the hook is set.
    ASSERT_TRUE(SaveFiles::Save("Save0", Record(1), settings).Ok());
    Storage::SetFileStepHook([&](FileStep step, const fs::path&) { return step == c.step ? c.error : 0; });
    auto status = SaveFiles::Save("Save0", Record(2), settings);
    Storage::SetFileStepHook({});

    EXPECT_EQ(status.kind, c.kind);
    EXPECT_EQ(status.DiskFull(), c.kind == StorageErrorKind::DiskFull);
    // The system's own error number is passed on beside the kind.
    EXPECT_EQ(status.code, c.error);
    nlohmann::ordered_json loaded;
    ASSERT_TRUE(SaveFiles::Load("Save0", loaded, settings).Ok());
    // A failed sync of the folder is reported as an error although the rename has already
    // happened, so the new value 2 is read. Before the rename, the old 1 must still be there.
    EXPECT_EQ(loaded["Coins"], c.replaced ? 2 : 1);
    EXPECT_EQ(RawListing(Folder()), std::vector<std::string>{"Save0"});
  }
}

TEST_F(StorageTest, AMissingOrUnmakeableFolderIsAClearFailure) {
  // The low-level write does not create folders; doing so is left to the save functions, as the
  // nested case below shows.
  auto direct = FileIO::WriteAtomic(Folder() / "no" / "such" / "file", "bytes");
  EXPECT_EQ(direct.kind, StorageErrorKind::NotFound);
  EXPECT_NE(direct.message.find("no/such"), std::string::npos);

  // The save folder is made when missing, but not under a regular file.
  WriteBytes(Folder() / "plainfile", "x");
  SaveFileSettings blocked = Sealed();
  // The parent of the wanted folder is a regular file, so creating the folder must fail.
  blocked.basePath = Folder() / "plainfile" / "saves";
  auto status = SaveFiles::Save("Save0", Record(1), blocked);
  EXPECT_FALSE(status.Ok());
  EXPECT_FALSE(status.message.empty());

  SaveFileSettings nested = Sealed();
  // A relative base path is taken from the data folder, and its missing levels are created by the
  // save.
  nested.basePath = "slot1/saves";
  ASSERT_TRUE(SaveFiles::Save("Save0", Record(1), nested).Ok());
  EXPECT_TRUE(fs::is_regular_file(Folder() / "slot1/saves/Save0"));
}

// --- The password setting --------------------------------------------------------------

TEST_F(StorageTest, PasswordComesFromTheEnvironmentThenTheSettingsFileThenTheShippedDefault) {
  // An empty value counts as not set, in the environment as well as in the settings file, and the
  // lookup falls through to the next source. A settings file that cannot be parsed is treated like
  // one without the key.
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
    // An empty string here sets the variable to nothing, while null removes it; both must lead on
    // to the settings file.
    if (c.env) {
      ::setenv(Storage::PasswordVariable.data(), c.env, 1);
    } else {
      ::unsetenv(Storage::PasswordVariable.data());
    }
    std::error_code ec;
    // Removes the settings file of the case before, and the error code covers the rounds where
    // there is none.
    fs::remove(Folder() / Storage::SettingsFileName, ec);
    if (c.settings) WriteBytes(Folder() / Storage::SettingsFileName, *c.settings);
    LogCapture log;
    // Environment and file change between rounds with no reload call, so the password must be
    // looked up afresh.
    EXPECT_EQ(Storage::SavePassword(), c.expected);
    // The malformed settings contain the start of a password, "half", which an error message
    // quoting the file would reveal.
    for (const auto& line : log.Lines())
      EXPECT_EQ(line.text.find("half"), std::string::npos) << line.text;
  }
}

TEST_F(StorageTest, ThePasswordNeverReachesTheLog) {
  const std::string password = "never-log-this-password";
  ::setenv(Storage::PasswordVariable.data(), password.c_str(), 1);
  LogCapture log;
  // Leaves the password unset, so it has to come from the variable just set.
  SaveFileSettings settings;
  settings.encrypt = true;
  ASSERT_TRUE(SaveFiles::Save("Save0", Record(1), settings).Ok());
  nlohmann::ordered_json loaded;
  ASSERT_TRUE(SaveFiles::Load("Save0", loaded, settings).Ok());
  ::setenv(Storage::PasswordVariable.data(), "another", 1);
  // The variable now holds another password, so the load fails, and its message is the likeliest
  // place for a password to slip out.
  auto failed = SaveFiles::Load("Save0", loaded, settings);
  EXPECT_FALSE(failed.Ok());
  EXPECT_EQ(failed.message.find(password), std::string::npos) << failed.message;
  // The capture has been open since before the save, so it covers the successful calls as well as
  // the failed one.
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.text.find(password), std::string::npos) << line.text;
}
