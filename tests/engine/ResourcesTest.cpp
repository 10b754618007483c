/*
 * Checks how resource names become files under one root folder: which paths are refused, how a
 * name without extension finds its file, how contents are read as text, bytes or JSON, and how
 * texts mounted in memory take the place of files. The root is state shared by the static
 * Resources functions, so each test that sets it also resets it. A refused path or a broken file
 * gives an empty optional and a logged error, while a missing file gives the empty optional alone.
 * The asynchronous loads give the same results, but only once the engine has stepped a frame.
 */
#include "engine/resources/Resources.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/CancellationToken.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// When the variable is unset, the fixtures are found only if the tests run from the top of the
// source tree.
fs::path SourceDir() {
  const char* dir = std::getenv("KELVRA_SOURCE_DIR");
  return dir ? fs::path(dir) : fs::current_path();
}

fs::path FixtureRoot() { return SourceDir() / "tests/engine/fixtures/resources"; }

class ResourcesTest : public ::testing::Test {
protected:
  void SetUp() override { Resources::SetRoot(FixtureRoot()); }
  // Returns the root to its default, so that a later test does not look in the fixture folder by
  // accident.
  void TearDown() override { Resources::Reset(); }
};

// Restores one environment variable after a test changes it.
class EnvGuard {
public:
  explicit EnvGuard(const char* name) : name_(name) {
    // The value is copied because a later setenv or unsetenv may invalidate the pointer from
    // getenv. An unset variable leaves saved_ empty, which differs from a variable set to an empty
    // string.
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  // A variable that was unset before is removed again rather than set to an empty string, since
  // getenv tells the two apart.
  ~EnvGuard() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

private:
  // Only the pointer is kept, so the name must outlive the guard; a string literal does.
  const char* name_;
  std::optional<std::string> saved_;
};

} // namespace

// --- Confinement to the root ---------------------------------------------------------

TEST_F(ResourcesTest, PathsThatCouldLeaveTheRootAreRefusedWithALoggedError) {
  struct Case {
    std::string path;
    const char* reason;
  };
  // "Data/.." would still end inside the root and is refused all the same, so the rule is about
  // the ".." part and not about where the path leads. The last entry passes its length, 15 + 1 + 4
  // = 20, because a plain literal would stop at the NUL and become a valid path.
  const std::vector<Case> cases = {
      {"", "empty"},
      {"/etc/hostname", "absolute"},
      {"../ResourcesTest.cpp", "\"..\""},
      {"../../ResourcesTest.cpp", "\"..\""},
      {"Data/../../fixtures/resources/Data/Sheet.json", "\"..\""},
      {"Data/..", "\"..\""},
      {"Data\\Sheet.json", "backslash"},
      {std::string("Data/Sheet.json\0.txt", 20), "NUL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_FALSE(Resources::ResolvePath(c.path).has_value());
    EXPECT_FALSE(Resources::LoadText(c.path).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "rejected path"));
  }
}

TEST_F(ResourcesTest, RejectedPathsAreNamedReadablyInTheLog) {
  LogCapture log;
  // Eight characters counting the NUL, which the log has to show as \x00 instead of ending the
  // text there.
  Resources::LoadText(std::string("bad\0name", 8));
  EXPECT_TRUE(log.Contains("\"bad\\x00name\""));
}

TEST_F(ResourcesTest, OrdinaryRelativePathsResolveUnderTheRoot) {
  // Two dots inside a longer name, as in "a..b", are ordinary characters, and a file need not
  // exist for its path to resolve.
  for (const char* path : {"Data/Sheet.json", "a..b/c", "./Data/Sheet.json", "Missing/File.json"}) {
    SCOPED_TRACE(path);
    LogCapture log;
    auto resolved = Resources::ResolvePath(path);
    ASSERT_TRUE(resolved.has_value());
    // Paths compare part by part without being normalised, so this also requires the leading "."
    // of the third path to be kept.
    EXPECT_EQ(*resolved, FixtureRoot() / path);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  }
}

TEST(ResourcesLinkTest, ASymbolicLinkOutOfTheRootIsNotFollowed) {
  // The process id keeps test runs going on at the same time out of each other's folders; a
  // leftover folder with the same id is cleared next.
  fs::path base = fs::temp_directory_path() / ("kelvra-resources-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "root/Data");
  {
    // Each stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before any load.
    std::ofstream(base / "secret.txt") << "outside";
    std::ofstream(base / "root/Data/inside.txt") << "inside";
  }
  fs::create_symlink(base / "secret.txt", base / "root/Data/leak.txt");
  fs::create_symlink(base / "root/Data/inside.txt", base / "root/Data/alias.txt");
  // Folders that are links: one out of the root, one to a folder inside it.
  fs::create_directories(base / "elsewhere");
  std::ofstream(base / "elsewhere/file.txt") << "outside";
  fs::create_directory_symlink(base / "elsewhere", base / "root/Away");
  fs::create_directory_symlink(base / "root/Data", base / "root/Same");
  Resources::SetRoot(base / "root");
  // The second pass repeats every lookup after the folders have been visited once, so anything
  // remembered about them must not change an answer. Each pass has its own log capture, so
  // refusals must be logged again.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first look" : "folders seen before");
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("Data/inside.txt"), "inside");
    EXPECT_FALSE(Resources::LoadText("Data/leak.txt").has_value());
    // The search for a missing extension finds leak.txt, and that result is held to the same rule
    // as a full name.
    EXPECT_FALSE(Resources::LoadText("Data/leak").has_value());
    EXPECT_FALSE(Resources::LoadText("Away/file.txt").has_value());
    EXPECT_FALSE(Resources::LoadText("./Away/file.txt").has_value());
    // One error for each of the four refused loads above; reading inside.txt added none.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outside the resource root"));
    EXPECT_EQ(Resources::LoadText("Data/alias.txt"), "inside");
    EXPECT_EQ(Resources::LoadText("Same/inside.txt"), "inside");
  }
  Resources::Reset();
  fs::remove_all(base);
}

// --- Finding and reading -------------------------------------------------------------

TEST_F(ResourcesTest, ANameWithoutExtensionFindsTheFileThatHasOne) {
  struct Case {
    const char* path;
    std::optional<std::string> located;
  };
  const std::vector<Case> cases = {
      {"Levels/Level1", "Levels/Level1.lua"}, {"Levels/Level1.lua", "Levels/Level1.lua"},
      {"Data/Sheet", "Data/Sheet.json"},      {"Text/Note", "Text/Note"}, // the exact name wins over Text/Note.txt
      {"Text/Plain", "Text/Plain.txt"},       {"Levels", std::nullopt},   // a folder is not a resource
      {"Levels/Level2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The answer is the name relative to the root with the extension filled in, or nothing, and
    // Exists must agree with it in every case.
    EXPECT_EQ(Resources::Locate(c.path), c.located);
    EXPECT_EQ(Resources::Exists(c.path), c.located.has_value());
  }
  EXPECT_EQ(Resources::LoadText("Levels/Level1"), "-- level one\nreturn 1\n");
}

TEST_F(ResourcesTest, AMissingResourceAnswersNothingAndLogsNothing) {
  LogCapture log;
  EXPECT_FALSE(Resources::LoadText("Nope/Nothing").has_value());
  EXPECT_FALSE(Resources::LoadBytes("Nope/Nothing").has_value());
  EXPECT_FALSE(Resources::LoadJson("Nope/Nothing").has_value());
  // A missing file is an ordinary answer for the caller to handle, unlike a refused path, which
  // logs an error.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, BytesComeBackExactly) {
  auto bytes = Resources::LoadBytes("Bin/Blob.bytes");
  ASSERT_TRUE(bytes.has_value());
  // The zero byte must not end the data, and 0xff and the newline must come through unconverted.
  EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{'A', 0x00, 'B', 0xff, 0x01, '\n'}));
}

TEST_F(ResourcesTest, JsonLoadsPlainOrInFileOrder) {
  auto plain = Resources::LoadJson("Data/Sheet");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ((*plain)["mid"]["name"], "Égal");
  EXPECT_EQ((*plain)["alpha"].size(), 3u);

  auto ordered = Resources::LoadOrderedJson("Data/Sheet");
  ASSERT_TRUE(ordered.has_value());
  std::vector<std::string> keys;
  for (const auto& [key, value] : ordered->items())
    keys.push_back(key);
  // Sorted keys would read alpha, mid, zeta, so this order can only come from the file.
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

TEST_F(ResourcesTest, AParseErrorIsLoggedWithThePathAndTheParserMessage) {
  for (bool ordered : {false, true}) {
    SCOPED_TRACE(ordered);
    LogCapture log;
    bool loaded = ordered ? Resources::LoadOrderedJson("Data/Broken").has_value()
                          : Resources::LoadJson("Data/Broken").has_value();
    EXPECT_FALSE(loaded);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    // The message names the file that was found, with its extension, although the request left it
    // out.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Data/Broken.json\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "parse error at line 3"));
  }
}

// --- Mounted texts --------------------------------------------------------------------

TEST_F(ResourcesTest, AMountedTextHidesTheFileUntilUnmounted) {
  ASSERT_TRUE(Resources::Mount("Data/Sheet.json", R"({"mounted": true})"));
  EXPECT_EQ((*Resources::LoadJson("Data/Sheet"))["mounted"], true);
  // No file of this name exists under the root, as the last check shows, so a mounted text can add
  // a resource as well as replace one. The extension search covers mounted names too.
  ASSERT_TRUE(Resources::Mount("Made/Up.lua", "return 2"));
  EXPECT_EQ(Resources::LoadText("Made/Up"), "return 2");
  EXPECT_EQ(Resources::Locate("Made/Up"), "Made/Up.lua");

  EXPECT_TRUE(Resources::Unmount("Data/Sheet.json"));
  // The result tells whether something was mounted, so a second call for the same path returns
  // false.
  EXPECT_FALSE(Resources::Unmount("Data/Sheet.json"));
  EXPECT_EQ((*Resources::LoadJson("Data/Sheet"))["zeta"], 1);
  Resources::UnmountAll();
  EXPECT_FALSE(Resources::Exists("Made/Up"));
}

TEST_F(ResourcesTest, MountingRefusesThePathsLoadingRefuses) {
  LogCapture log;
  EXPECT_FALSE(Resources::Mount("../escape.json", "{}"));
  EXPECT_FALSE(Resources::Mount("/abs.json", "{}"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "rejected path"));
}

// --- The root -------------------------------------------------------------------------

TEST(ResourcesRootTest, TheDefaultRootIsTheSourceTreesAssetsFolder) {
  // Comes before the first change to the environment, so the variable is put back even when a
  // check fails.
  EnvGuard guard("KELVRA_SOURCE_DIR");
  Resources::Reset();
  setenv("KELVRA_SOURCE_DIR", "/opt/kelvra-src", 1);
  EXPECT_EQ(Resources::DefaultRoot(), fs::path("/opt/kelvra-src/assets"));
  EXPECT_EQ(Resources::Root(), fs::path("/opt/kelvra-src/assets"));
  unsetenv("KELVRA_SOURCE_DIR");
  EXPECT_EQ(Resources::DefaultRoot(), fs::path("assets"));

  Resources::SetRoot("/data/given");
  EXPECT_EQ(Resources::Root(), fs::path("/data/given"));
  Resources::Reset();
  // The default is worked out from the present environment, not remembered from the first lookup,
  // which gave the /opt path.
  EXPECT_EQ(Resources::Root(), fs::path("assets"));
}

// --- Asynchronous loads ---------------------------------------------------------------

class ResourcesAsyncTest : public ResourcesTest {
protected:
  // Pending loads finish when this engine steps, so nothing completes until a test calls Step.
  Engine engine_;
};

TEST_F(ResourcesAsyncTest, LoadsEndOnTheNextFrameWithTheirResult) {
  auto text = Resources::LoadTextAsync("Levels/Level1");
  auto bytes = Resources::LoadBytesAsync("Bin/Blob.bytes");
  auto json = Resources::LoadJsonAsync("Data/Sheet");
  auto ordered = Resources::LoadOrderedJsonAsync("Data/Sheet");
  auto missing = Resources::LoadTextAsync("Nope");
  EXPECT_FALSE(text.IsDone());
  EXPECT_FALSE(bytes.IsDone());
  EXPECT_FALSE(json.IsDone());
  EXPECT_FALSE(ordered.IsDone());
  EXPECT_FALSE(missing.IsDone());

  engine_.Step(kFrame);
  ASSERT_TRUE(text.IsCompletedSuccessfully());
  EXPECT_EQ(text.Result(), "-- level one\nreturn 1\n");
  ASSERT_TRUE(bytes.IsCompletedSuccessfully());
  // Two layers are checked: the task must have succeeded, and the optional it carries must hold a
  // value.
  EXPECT_EQ(bytes.Result()->size(), 6u);
  ASSERT_TRUE(json.IsCompletedSuccessfully());
  EXPECT_EQ((*json.Result())["zeta"], 1);
  ASSERT_TRUE(ordered.IsCompletedSuccessfully());
  EXPECT_EQ(ordered.Result()->begin().key(), "zeta");
  ASSERT_TRUE(missing.IsCompletedSuccessfully());
  // A missing resource is no failure of the task; only the optional inside is empty.
  EXPECT_FALSE(missing.Result().has_value());
}

TEST_F(ResourcesAsyncTest, AFailedLoadEndsWithNothingOnTheNextFrame) {
  LogCapture log;
  auto broken = Resources::LoadJsonAsync("Data/Broken");
  auto rejected = Resources::LoadTextAsync("../escape");
  EXPECT_TRUE(log.Lines().empty()); // nothing is touched inside the call
  engine_.Step(kFrame);
  ASSERT_TRUE(broken.IsCompletedSuccessfully());
  EXPECT_FALSE(broken.Result().has_value());
  ASSERT_TRUE(rejected.IsCompletedSuccessfully());
  EXPECT_FALSE(rejected.Result().has_value());
  // One error for the parse and one for the refused path, both logged during the step.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(ResourcesAsyncTest, ACancelledLoadEndsCancelled) {
  CancellationTokenSource source;
  auto task = Resources::LoadTextAsync("Levels/Level1", source.Token());
  source.Cancel();
  // Cancelling does not end the task at once; it too waits for the next frame.
  EXPECT_FALSE(task.IsDone());
  engine_.Step(kFrame);
  EXPECT_TRUE(task.IsCanceled());
}
