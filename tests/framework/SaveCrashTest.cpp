// Saves and loads cut off by SIGKILL: a forked child runs the operation and dies at a
// chosen file step (or at a random moment); after each death the parent starts the game
// again and checks that it loads the old or the new content, never a fresh one.

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/SaveCipher.h"
#include "engine/storage/SaveFiles.h"
#include "engine/storage/Storage.h"
#include "framework/save/BaseGameLoader.h"
#include "framework/save/BaseGameSaver.h"
#include "framework/save/ConvertibleSaveManager.h"
#include "support/DamagedFile.h"
#include "support/TempDir.h"

namespace savecrashtest {

namespace fs = std::filesystem;
using engine::FileStep;
using engine::Storage;
using nlohmann::ordered_json;

constexpr const char* kPassword = "crash-test-password";

struct Game {
  int value = -1;
  bool firstLoad = false;
};

// Big enough that its file is written in several chunks.
struct Root : framework::ISaveRoot {
  int Value = 0;
  std::string Padding;
  int SaveRootVersion() const override { return 0; }
  void FixNullSaveContainers() override {}
  ordered_json ToJson() const override { return {{"Value", Value}, {"Padding", Padding}}; }
  bool FromJson(const ordered_json& json, std::string& problem) override {
    if (!json.is_object() || !json.contains("Value") || !json["Value"].is_number_integer() ||
        !json.contains("Padding") || !json["Padding"].is_string()) {
      problem = "not a crash-test root";
      return false;
    }
    Value = json["Value"].get<int>();
    Padding = json["Padding"].get<std::string>();
    // The padding repeats the value, so a file mixed from two saves does not pass.
    if (Padding != std::string(40000, static_cast<char>('a' + Value % 26))) {
      problem = "padding does not match";
      return false;
    }
    return true;
  }
};

struct Saver : framework::ISaveStrategy<Root, Game> {
  void Save(int, Root& root, Game& game) override {
    root.Value = game.value;
    root.Padding.assign(40000, static_cast<char>('a' + game.value % 26));
  }
};

struct Loader : framework::ILoadStrategy<Root, Game> {
  void Load(int, Root& root, Game& game, bool firstLoad) override {
    game.value = firstLoad ? -1 : root.Value;
    game.firstLoad = firstLoad;
  }
};

engine::SaveFileSettings Settings() {
  engine::SaveFileSettings settings;
  settings.encrypt = true;
  settings.password = kPassword;
  return settings;
}

class GameSaver : public framework::BaseGameSaver<Root, Game> {
public:
  explicit GameSaver(Game& game) : BaseGameSaver(game) { AddSaveStrategy(std::make_shared<Saver>()); }
  int SaveFileVersion() const override { return 0; }
  engine::SaveFileSettings SaveGameSettings() const override { return Settings(); }
};

class GameLoader : public framework::BaseGameLoader<Root, Game> {
public:
  explicit GameLoader(Game& game) : BaseGameLoader(game) { AddLoadStrategy(std::make_shared<Loader>()); }
  int SaveFileVersion() const override { return 0; }
  engine::SaveFileSettings SaveGameSettings() const override { return Settings(); }
  bool LoadFromRaw(std::string_view raw, std::unique_ptr<framework::ISaveRoot>& root, bool use) override {
    return LoadRootFromRaw(raw, root, use);
  }
};

// One start of the game: a manager with its saver and loader over a game state.
struct Session {
  Game game;
  framework::ConvertibleSaveManager manager;
  Session() { manager.AddSaveLoadStrategy(std::make_shared<GameSaver>(game), std::make_shared<GameLoader>(game)); }
};

// Each suite's temp folders carry its own prefix.
class TempDir : public testsupport::TempDir {
public:
  TempDir() : testsupport::TempDir("kelvra-crash") {}
};

enum class Ended { Killed, Finished };

// Runs `work` in a child that kills itself at its `killAt`-th file step.
template <class Work> Ended RunChildKilledAtStep(int killAt, Work work) {
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    engine::Log::SetEnabled(false);
    int steps = 0;
    Storage::SetFileStepHook([&](FileStep, const fs::path&) {
      if (++steps == killAt) ::kill(::getpid(), SIGKILL);
      return 0;
    });
    work();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Ended::Killed;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Ended::Finished;
  throw std::runtime_error("the child ended in an unexpected way");
}

class SaveCrashTest : public ::testing::Test {
protected:
  void SetUp() override {
    Storage::SetDataDir(dir_.Path());
    Storage::SetFileStepHook({});
    // Stretched once here, so that every child inherits the key instead of stretching its own.
    std::string warm;
    ASSERT_TRUE(engine::SaveCipher::Seal("warm", kPassword, warm).Ok());
  }
  void TearDown() override {
    Storage::SetFileStepHook({});
    Storage::SetDataDir({});
  }

  // Starts the game and loads; the loaded value, which must come from a whole file. Beside
  // Save0 only its last good copy stays, a copy of its own, and copies of damaged files
  // kept aside where the test damaged one.
  int LoadAsNextStart(bool damaged = false) {
    engine::LogCapture quiet;
    Session session;
    EXPECT_TRUE(session.manager.Load());
    EXPECT_FALSE(session.game.firstLoad) << "the save was lost";
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
      const std::string name = entry.path().filename().string();
      const bool aside = damaged && name.starts_with("Save0-unreadable-");
      EXPECT_TRUE(name == "Save0" || name == "Save0-lastgood" || aside) << "left in the folder: " << name;
    }
    if (fs::exists(dir_.Path() / "Save0-lastgood")) {
      EXPECT_TRUE(ValueIn("Save0-lastgood").has_value()) << "the last good copy is not whole";
      EXPECT_FALSE(testsupport::SameFile(dir_.Path() / "Save0", dir_.Path() / "Save0-lastgood"));
    }
    return session.game.value;
  }

  // The value of a whole file, or nothing.
  std::optional<int> ValueIn(const std::string& name) {
    ordered_json json;
    Root root;
    std::string problem;
    if (!engine::SaveFiles::Load(name, json, Settings()).Ok() || !root.FromJson(json, problem)) return std::nullopt;
    return root.Value;
  }

  void SaveValue(int value) {
    engine::LogCapture quiet;
    Session session;
    session.game.value = value;
    ASSERT_TRUE(session.manager.Save());
  }

  void Put(const std::string& name, int value) {
    Root root;
    root.Value = value;
    root.Padding.assign(40000, static_cast<char>('a' + value % 26));
    ASSERT_TRUE(engine::SaveFiles::Save(name, root.ToJson(), Settings()).Ok());
  }

  TempDir dir_;
};

} // namespace savecrashtest

using namespace savecrashtest;

TEST_F(SaveCrashTest, ASaveKilledAtAnyFileStepLeavesTheOldOrTheNewSave) {
  SaveValue(0);
  int old = 0;
  int kills = 0;
  for (int killAt = 1;; ++killAt) {
    SCOPED_TRACE("killed at file step " + std::to_string(killAt));
    const int next = old + 1;
    const Ended ended = RunChildKilledAtStep(killAt, [next] {
      Session session;
      session.game.value = next;
      static_cast<void>(session.manager.Save()); // the next start shows what it left
    });
    // Once the new Save0 is in place, no copy of the older save may come back over it.
    const bool newInPlace = ValueIn("Save0") == next;
    const int loaded = LoadAsNextStart();
    EXPECT_TRUE(loaded == old || loaded == next) << "loaded " << loaded << ", saved " << old << " then " << next;
    if (newInPlace) {
      EXPECT_EQ(loaded, next) << "the whole new Save0 was replaced by an older copy";
    }
    if (ended == Ended::Finished) {
      EXPECT_EQ(loaded, next);
      break;
    }
    ++kills;
    old = loaded;
  }
  EXPECT_GT(kills, 10); // the save really went through many steps
}

TEST_F(SaveCrashTest, ALoadKilledAtAnyFileStepWhileAdoptingFilesLosesNeither) {
  struct Case {
    const char* what;
    bool damaged;      // Save0 (value 1) has a damaged byte
    const char* extra; // the file beside Save0
    int extraValue;
    bool extraWins; // the load ends on the extra file's value, else on Save0's
  } cases[] = {
      {"dropping a recovery copy older than a whole Save0", false, "Save0-Recovery", 2, false},
      {"restoring a recovery copy over a damaged Save0", true, "Save0-Recovery", 2, true},
      {"putting the last good copy over a damaged Save0", true, "Save0-lastgood", 4, true},
      {"adopting a delivered file", false, "Save0-new", 3, true},
  };
  for (const auto& c : cases) {
    for (int killAt = 1;; ++killAt) {
      SCOPED_TRACE(std::string(c.what) + ", killed at file step " + std::to_string(killAt));
      for (const auto& entry : fs::directory_iterator(dir_.Path()))
        fs::remove(entry.path());
      Put("Save0", 1);
      if (c.damaged) testsupport::DamageOneByte(dir_.Path() / "Save0");
      Put(c.extra, c.extraValue);
      const Ended ended = RunChildKilledAtStep(killAt, [] {
        Session session;
        static_cast<void>(session.manager.Load()); // the next start shows what it left
      });
      const int loaded = LoadAsNextStart(c.damaged);
      if (c.damaged || !c.extraWins) {
        // Only one of the two files is the save to load, from the first step on.
        EXPECT_EQ(loaded, c.extraWins ? c.extraValue : 1);
      } else {
        EXPECT_TRUE(loaded == 1 || loaded == c.extraValue) << "loaded " << loaded;
      }
      if (ended == Ended::Finished) {
        EXPECT_EQ(loaded, c.extraWins ? c.extraValue : 1);
        break;
      }
    }
  }
}

TEST_F(SaveCrashTest, SavesKilledAtRandomMomentsNeverLoseTheSave) {
  SaveValue(0);
  std::mt19937 random(20240503);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  int old = 0;
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int first = old + 1;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      engine::Log::SetEnabled(false);
      Session session;
      for (int value = first;; ++value) {
        session.game.value = value;
        static_cast<void>(session.manager.Save()); // killed at any moment: the next start checks
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const int loaded = LoadAsNextStart();
    EXPECT_GE(loaded, old);
    old = loaded;
  }
}
