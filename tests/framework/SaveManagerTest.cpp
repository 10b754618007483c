/*
 * Drives the save manager against real files in a temporary folder and checks what reached the
 * game, which files are left and what was logged. A small game state, Progress, is the meeting
 * point: savers copy it into a versioned root, loaders copy a root back into it, and a conversion
 * from version 0 to 1 passes through it. Tests put sealed fixture files under the names the
 * manager looks for, run a load or save, and often load again with a new manager to see what the
 * next start would get. Disk errors come from the file step hook of Storage, which can answer a
 * step with an errno value and has to be cleared before the follow-up load.
 */
#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/async/RoutineRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/SaveFiles.h"
#include "engine/storage/Storage.h"
#include "framework/save/BaseGameLoader.h"
#include "framework/save/BaseGameSaver.h"
#include "framework/save/ConvertibleSaveManager.h"
#include "support/DamagedFile.h"
#include "support/ProcessState.h"
#include "support/SourceFile.h"
#include "support/TempDir.h"

namespace savetest {

namespace fs = std::filesystem;
using engine::FileStep;
using engine::LogCapture;
using engine::LogLevel;
using engine::SaveFiles;
using engine::Storage;
using framework::BaseGameLoader;
using framework::BaseGameSaver;
using framework::ConvertibleSaveManager;
using framework::ISaveRoot;
using nlohmann::ordered_json;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The password the fixture files were sealed with.
constexpr const char* kPassword = "kelvra-fixture-password";

// --- A small game: coins, a name and items, saved as version 0 (and as gold in version 1) ---

struct Progress {
  int coins = 0;
  std::string name;
  std::vector<std::string> items;
  std::vector<bool> firstLoads; // one entry per load strategy run
  bool failLoads = false;       // the load strategy throws
};

// Record of version 0. Items is optional so that a file without the key stays distinct from one
// with an empty list until FixNullSaveContainers fills the gap.
struct CoinsRoot : ISaveRoot {
  int Coins = 0;
  std::string Name;
  std::optional<std::vector<std::string>> Items;

  int SaveRootVersion() const override { return 0; }
  void FixNullSaveContainers() override {
    // Fills in a list only where none was read, so items that came from the file are kept.
    if (!Items) Items.emplace();
  }
  ordered_json ToJson() const override {
    ordered_json json;
    json["Coins"] = Coins;
    json["Name"] = Name;
    // A missing list leaves the key out instead of writing null, which FromJson would refuse as
    // not a list.
    if (Items) json["Items"] = *Items;
    return json;
  }
  // Checks each value before taking it and reports the reason in `problem`; the comma expression
  // sets the text and yields false in one return. Fields are filled as they pass, so after a false
  // return the root may already hold Coins and must not be used.
  bool FromJson(const ordered_json& json, std::string& problem) override {
    if (!json.is_object()) return (problem = "not an object", false);
    auto coins = json.find("Coins");
    // The range is tested as long long before the narrowing to int: 3000000000 would not fit an
    // int, but here it is compared with 1000000 and refused. Zero and 1000000 themselves pass; -1
    // does not.
    if (coins == json.end() || !coins->is_number_integer() || coins->get<long long>() < 0 ||
        coins->get<long long>() > 1'000'000) {
      return (problem = "Coins is not a whole number from 0 to 1000000", false);
    }
    Coins = coins->get<int>();
    // Name and Items may be missing, which leaves the defaults; a key that is present with the
    // wrong type refuses the whole record.
    if (auto name = json.find("Name"); name != json.end()) {
      if (!name->is_string()) return (problem = "Name is not a text", false);
      Name = name->get<std::string>();
    }
    if (auto items = json.find("Items"); items != json.end()) {
      if (!items->is_array()) return (problem = "Items is not a list", false);
      // Creates the list before reading entries, so an empty array gives a present, empty list
      // rather than no list.
      Items.emplace();
      for (const auto& item : *items) {
        if (!item.is_string()) return (problem = "an item is not a text", false);
        Items->push_back(item.get<std::string>());
      }
    }
    return true;
  }
};

// Record of version 1: the same coins and name under other keys, and no items, so a conversion
// from version 0 drops them from the file. FromJson sets no range on Gold, unlike Coins in version
// 0.
struct GoldRoot : ISaveRoot {
  int Gold = 0;
  std::string Owner;
  int SaveRootVersion() const override { return 1; }
  void FixNullSaveContainers() override {}
  ordered_json ToJson() const override { return {{"Gold", Gold}, {"Owner", Owner}}; }
  bool FromJson(const ordered_json& json, std::string& problem) override {
    if (!json.is_object() || !json.contains("Gold") || !json["Gold"].is_number_integer()) {
      return (problem = "no Gold", false);
    }
    Gold = json["Gold"].get<int>();
    // An absent Owner becomes an empty text, so Gold is the one key a version 1 record must have.
    Owner = json.value("Owner", "");
    return true;
  }
};

// Copies the game state into the version 0 root. Items is assigned even when the game has none, so
// a saved file carries the key with an empty list.
struct CoinsSaver : framework::ISaveStrategy<CoinsRoot, Progress> {
  void Save(int, CoinsRoot& root, Progress& context) override {
    root.Coins = context.coins;
    root.Name = context.name;
    root.Items = context.items;
  }
};

struct CoinsLoader : framework::ILoadStrategy<CoinsRoot, Progress> {
  void Load(int, CoinsRoot& root, Progress& context, bool firstLoad) override {
    // Recorded before the possible throw, so a strategy that fails still counts as run.
    context.firstLoads.push_back(firstLoad);
    // Thrown before anything is copied, so a failing load leaves coins, name and items as they
    // were.
    if (context.failLoads) throw std::runtime_error("the strategy gave up");
    context.coins = root.Coins;
    context.name = root.Name;
    // Accepts a root whose list is still missing and gives the game an empty one.
    context.items = root.Items.value_or(std::vector<std::string>{});
  }
};

// Writes the shared Progress as version 1. In a conversion this picks up what CoinsLoader has just
// put there, which is how coins become Gold and the name becomes Owner.
struct GoldSaver : framework::ISaveStrategy<GoldRoot, Progress> {
  void Save(int, GoldRoot& root, Progress& context) override {
    root.Gold = context.coins;
    root.Owner = context.name;
  }
};

// Adds its own entry to firstLoads, so a conversion shows up as two entries in the same list.
// Items in the context are left untouched.
struct GoldLoader : framework::ILoadStrategy<GoldRoot, Progress> {
  void Load(int, GoldRoot& root, Progress& context, bool firstLoad) override {
    context.firstLoads.push_back(firstLoad);
    context.coins = root.Gold;
    context.name = root.Owner;
  }
};

// Used by the savers, the loaders and the direct reads in the tests. They have to agree on the
// password, or a file written by one could not be opened by another.
engine::SaveFileSettings TestSettings() {
  engine::SaveFileSettings settings;
  settings.encrypt = true;
  settings.password = kPassword;
  return settings;
}

// Saver for version 0 with its single strategy added at construction. It works on the caller's
// Progress, not a snapshot: tests change the coins after registering and the next save writes the
// new number. The Progress must therefore outlive the saver.
class SaverV0 : public BaseGameSaver<CoinsRoot, Progress> {
public:
  explicit SaverV0(Progress& progress) : BaseGameSaver(progress) { AddSaveStrategy(std::make_shared<CoinsSaver>()); }
  int SaveFileVersion() const override { return 0; }
  engine::SaveFileSettings SaveGameSettings() const override { return TestSettings(); }
};

// Loader for version 0, the counterpart of SaverV0 over the same Progress; both must report the
// same version to be registered as a pair.
class LoaderV0 : public BaseGameLoader<CoinsRoot, Progress> {
public:
  explicit LoaderV0(Progress& progress) : BaseGameLoader(progress) { AddLoadStrategy(std::make_shared<CoinsLoader>()); }
  int SaveFileVersion() const override { return 0; }
  engine::SaveFileSettings SaveGameSettings() const override { return TestSettings(); }
  // Passes on to the base class helper, which builds a CoinsRoot from plain JSON text. With
  // useLoadStrategy the strategies run too, so the game state changes; text that does not parse
  // gives false and leaves a null root null.
  bool LoadFromRaw(std::string_view raw, std::unique_ptr<ISaveRoot>& root, bool useLoadStrategy) override {
    return LoadRootFromRaw(raw, root, useLoadStrategy);
  }
};

// Saver for version 1. Registered beside version 0 it becomes the one a save uses, because the
// newest version is the one written.
class SaverV1 : public BaseGameSaver<GoldRoot, Progress> {
public:
  explicit SaverV1(Progress& progress) : BaseGameSaver(progress) { AddSaveStrategy(std::make_shared<GoldSaver>()); }
  int SaveFileVersion() const override { return 1; }
  engine::SaveFileSettings SaveGameSettings() const override { return TestSettings(); }
};

// Loader for version 1. Its presence makes a Save0 in the folder subject to conversion.
class LoaderV1 : public BaseGameLoader<GoldRoot, Progress> {
public:
  explicit LoaderV1(Progress& progress) : BaseGameLoader(progress) { AddLoadStrategy(std::make_shared<GoldLoader>()); }
  int SaveFileVersion() const override { return 1; }
  engine::SaveFileSettings SaveGameSettings() const override { return TestSettings(); }
  bool LoadFromRaw(std::string_view raw, std::unique_ptr<ISaveRoot>& root, bool useLoadStrategy) override {
    return LoadRootFromRaw(raw, root, useLoadStrategy);
  }
};

// --- Files -----------------------------------------------------------------------------------

// Each suite's temp folders carry its own prefix.
class TempDir : public testsupport::TempDir {
public:
  TempDir() : testsupport::TempDir("kelvra-save") {}
};

fs::path FixtureDir() { return testsupport::SourcePath("tests/framework/fixtures/save"); }

using testsupport::ReadBytes;

// The temporary a write of `name` goes through in this process.
std::string Temporary(const std::string& name) { return engine::FileIO::TemporaryFor(name).filename().string(); }

std::string Fixture(const std::string& name) {
  const fs::path path = FixtureDir() / name;
  // Stops with the path when a fixture is absent, so a wrong file name is not mistaken for a
  // damaged save.
  if (!fs::is_regular_file(path)) throw std::runtime_error("missing fixture " + path.string());
  return ReadBytes(path);
}

// Gives each test an empty folder, a game state and a manager with nothing registered yet. Tests
// that need a clean manager per case create local ones, since the members keep their state for the
// whole test.
class SaveManagerTest : public ::testing::Test {
protected:
  // A manager as the game builds it: version 0 only, or versions 0 and 1.
  static void Register(ConvertibleSaveManager& manager, Progress& progress, bool withVersion1 = false) {
    if (withVersion1) {
      // Registered out of order on purpose: the manager keeps them sorted.
      manager.AddSaveLoadStrategy(std::make_shared<SaverV1>(progress), std::make_shared<LoaderV1>(progress));
    }
    // Comes after version 1 when both are wanted, so a manager that relied on registration order
    // would mistake version 0 for the newest.
    manager.AddSaveLoadStrategy(std::make_shared<SaverV0>(progress), std::make_shared<LoaderV0>(progress));
  }

  // What the next start of the game would load.
  Progress LoadAgain(bool withVersion1 = false) {
    // A new Progress and a new manager, so whatever comes back was read from the files and not
    // remembered from an earlier step.
    Progress progress;
    ConvertibleSaveManager manager;
    Register(manager, progress, withVersion1);
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. After a
    // failure the caller still receives a Progress, possibly with defaults.
    EXPECT_TRUE(manager.Load());
    return progress;
  }

  // Copies a fixture byte for byte under the given name, replacing what was there. It writes with
  // a plain stream rather than through Storage, so the file step hook neither sees nor fails it.
  void Put(const std::string& name, const std::string& fixture) {
    std::ofstream out(dir_.Path() / name, std::ios::binary | std::ios::trunc);
    const std::string bytes = Fixture(fixture);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string Bytes(const std::string& name) const { return ReadBytes(dir_.Path() / name); }

  // The folder's names, every kept-aside copy shown as "<file>-unreadable-*".
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
      std::string name = entry.path().filename().string();
      // Cuts the changing tail so that names can be compared: in
      // "Save0-unreadable-20240503T150700Z" the marker is found at 5, which gives
      // "Save0-unreadable-*".
      if (auto at = name.find("-unreadable-"); at != std::string::npos) name = name.substr(0, at) + "-unreadable-*";
      names.push_back(name);
    }
    // A directory is listed in no fixed order, so the names are sorted. Expected lists must be
    // written in the same byte order, where "Save0-Recovery" comes before "Save0-backup".
    std::sort(names.begin(), names.end());
    return names;
  }

  // The real name of the one copy kept aside from `file`.
  std::string KeptAside(const std::string& file) const {
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
      std::string name = entry.path().filename().string();
      // The marker is part of the prefix, so asking for "Save0" does not return a copy made from
      // "Save0-new". With several copies the first one listed is returned, with none an empty
      // text.
      if (name.starts_with(file + "-unreadable-")) return name;
    }
    return {};
  }

  // Coins in a file of version 0, or nothing when it does not decode.
  std::optional<int> CoinsIn(const std::string& name) const {
    ordered_json json;
    if (!SaveFiles::Load(name, json, TestSettings()).Ok()) return std::nullopt;
    // Gives -1 for a record that decodes but has no Coins, distinct from nothing for a file that
    // does not open. FromJson is not run, so the limits on Coins do not apply to this number.
    return json.value("Coins", -1);
  }

  // Members are built in this order and destroyed in reverse: the folder has to exist before
  // state_ asks for its path, and progress_ has to outlive the savers and loaders held by
  // manager_.
  TempDir dir_;
  Progress progress_;
  ConvertibleSaveManager manager_;
  testsupport::ProcessState state_{dir_.Path()};
};

} // namespace savetest

using namespace savetest;

// --- First start and the round trip ------------------------------------------------------------

TEST_F(SaveManagerTest, FirstStartLoadsAFreshRootWritesNothingAndTheNextSaveWritesSave0) {
  Register(manager_, progress_);
  LogCapture log;
  // An empty folder is a successful load, not an error; the game learns of it through firstLoad.
  ASSERT_TRUE(manager_.Load());
  EXPECT_THAT(progress_.firstLoads, ElementsAre(true));
  EXPECT_THAT(Files(), IsEmpty());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Create save game version 0"));

  progress_.coins = 5;
  progress_.name = "five";
  progress_.items = {"cap"};
  ASSERT_TRUE(manager_.Save());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Succeed in saving game successfully version 0"));
  EXPECT_THAT(Files(), ElementsAre("Save0", "Save0-lastgood"));
  EXPECT_EQ(CoinsIn("Save0-lastgood"), 5);
  // The spare must be a file of its own. If it were a second name for Save0, a damaged byte in one
  // would be damaged in both.
  EXPECT_FALSE(testsupport::SameFile(dir_.Path() / "Save0", dir_.Path() / "Save0-lastgood"));

  // Reads the file back into an empty Progress; firstLoad is now false because a save was found.
  Progress next = LoadAgain();
  EXPECT_EQ(next.coins, 5);
  EXPECT_EQ(next.name, "five");
  EXPECT_THAT(next.items, ElementsAre("cap"));
  EXPECT_THAT(next.firstLoads, ElementsAre(false));
}

// With nothing registered both operations return false and log an error instead of reaching for a
// saver or loader that is not there.
TEST_F(SaveManagerTest, ManagerWithoutSaverOrLoaderSaysSoAndTouchesNothing) {
  LogCapture log;
  EXPECT_FALSE(manager_.Save());
  EXPECT_FALSE(manager_.Load());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Game cannot be saved. There is no game saver. Require at least one"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Game cannot be loaded. There is no game loader. Require at least one"));
  EXPECT_THAT(Files(), IsEmpty());
}

// --- The file protocol at load, on fixture files ---------------------------------------------

TEST_F(SaveManagerTest, LoadFollowsTheRecoveryBackupAndDeliveredFiles) {
  // One folder before the load and what must hold after it. `after` is compared with Files(), so
  // it has to be sorted the same way; `logged` is a part of one message, and an empty text skips
  // that check. The table also fixes the order of precedence: recovery is settled before a
  // delivered file is adopted, and for an unreadable Save0 the last good copy is tried before the
  // backup.
  struct Scenario {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files; // name, fixture
    int coins;                                              // 0 with firstLoad true: a fresh start
    bool firstLoad;
    std::vector<std::string> after;
    std::string logged;
  } scenarios[] = {
      // Save0 is only ever replaced whole, so while it decodes the copy is the older save.
      {"a whole Save0 wins over a recovery copy",
       {{"Save0", "coins10.sav"}, {"Save0-Recovery", "coins20.sav"}},
       10,
       false,
       {"Save0"},
       "The recovery copy Save0-Recovery is not used: Save0 is whole"},
      {"a recovery copy stands in for a damaged Save0",
       {{"Save0", "coins10-tampered.sav"}, {"Save0-Recovery", "coins20.sav"}},
       20,
       false,
       {"Save0", "Save0-unreadable-*"},
       "Restored Save0 from Save0-Recovery"},
      {"a recovery copy stands in for a missing Save0",
       {{"Save0-Recovery", "coins20.sav"}},
       20,
       false,
       {"Save0"},
       "Restored Save0 from Save0-Recovery"},
      {"a partial recovery copy is not used",
       {{"Save0-Recovery", "coins10-truncated.sav"}},
       0,
       true,
       {},
       "The recovery copy Save0-Recovery cannot be read and is not used"},
      {"a recovery copy that is not JSON is not used",
       {{"Save0", "wrong-shape.sav"}, {"Save0-Recovery", "not-json.sav"}},
       0,
       true,
       {"Save0-unreadable-*"},
       "is not valid JSON"},
      {"a delivered file replaces Save0 and the backup goes after the load",
       {{"Save0", "coins10.sav"}, {"Save0-new", "coins30.sav"}},
       30,
       false,
       {"Save0"},
       "server SaveGame: Save0-new detected. try use loader version 0"},
      {"a delivered file without a Save0",
       {{"Save0-new", "coins30.sav"}},
       30,
       false,
       {"Save0"},
       "server SaveGame: Save0-new detected"},
      {"a tampered delivered file is kept aside",
       {{"Save0", "coins10.sav"}, {"Save0-new", "coins10-tampered.sav"}},
       10,
       false,
       {"Save0", "Save0-new-unreadable-*"},
       "The delivered save Save0-new cannot be read"},
      {"a delivered file out of range is kept aside",
       {{"Save0", "coins10.sav"}, {"Save0-new", "negative-coins.sav"}},
       10,
       false,
       {"Save0", "Save0-new-unreadable-*"},
       "Coins is not a whole number"},
      {"recovery first, then the delivered file",
       {{"Save0", "coins10-tampered.sav"}, {"Save0-Recovery", "coins20.sav"}, {"Save0-new", "coins30.sav"}},
       30,
       false,
       {"Save0", "Save0-unreadable-*"},
       "Restored Save0 from Save0-Recovery"},
      {"a backup left beside a good Save0 is dropped",
       {{"Save0", "coins20.sav"}, {"Save0-backup", "coins10.sav"}},
       20,
       false,
       {"Save0"},
       ""},
      {"an unreadable Save0 gives way to a whole backup",
       {{"Save0", "coins10-tampered.sav"}, {"Save0-backup", "coins20.sav"}},
       20,
       false,
       {"Save0", "Save0-unreadable-*"},
       "The unreadable file Save0 is kept as Save0-unreadable-"},
      {"an unreadable Save0 gives way to its last good copy",
       {{"Save0", "coins10-tampered.sav"}, {"Save0-lastgood", "coins20.sav"}},
       20,
       false,
       {"Save0", "Save0-lastgood", "Save0-unreadable-*"},
       "Save0 failed its check; the last good copy Save0-lastgood is loaded in its place"},
      {"the last good copy comes before a backup",
       {{"Save0", "negative-coins.sav"}, {"Save0-backup", "coins10.sav"}, {"Save0-lastgood", "coins20.sav"}},
       20,
       false,
       {"Save0", "Save0-lastgood", "Save0-unreadable-*"},
       "the last good copy Save0-lastgood is loaded"},
      {"an unreadable last good copy leaves the backup",
       {{"Save0", "coins10-tampered.sav"}, {"Save0-backup", "coins10.sav"}, {"Save0-lastgood", "not-json.sav"}},
       10,
       false,
       {"Save0", "Save0-lastgood", "Save0-unreadable-*"},
       "The last good copy Save0-lastgood cannot be read either"},
      {"an unreadable last good copy and no backup start afresh",
       {{"Save0", "coins10-truncated.sav"}, {"Save0-lastgood", "coins10-tampered.sav"}},
       0,
       true,
       {"Save0-lastgood", "Save0-unreadable-*"},
       "The last good copy Save0-lastgood cannot be read either"},
      {"a last good copy beside a whole Save0 is not used",
       {{"Save0", "coins10.sav"}, {"Save0-lastgood", "coins20.sav"}},
       10,
       false,
       {"Save0", "Save0-lastgood"},
       ""},
      {"a Save0 of the wrong shape starts afresh",
       {{"Save0", "wrong-shape.sav"}},
       0,
       true,
       {"Save0-unreadable-*"},
       "the record does not fit save version 0: not an object"},
      {"a Save0 out of range starts afresh",
       {{"Save0", "negative-coins.sav"}},
       0,
       true,
       {"Save0-unreadable-*"},
       "Load Save Game Failed Save0"},
      {"unreadable recovery copy and unreadable Save0 start afresh",
       {{"Save0", "coins10-tampered.sav"}, {"Save0-Recovery", "coins10-truncated.sav"}},
       0,
       true,
       {"Save0-unreadable-*"},
       "Create save game version 0"},
  };
  // The scenarios share one folder, so it is emptied first, and each has its own manager and
  // Progress to keep firstLoads from adding up.
  for (const auto& s : scenarios) {
    SCOPED_TRACE(s.what);
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
      fs::remove(entry.path());
    for (const auto& [name, fixture] : s.files)
      Put(name, fixture);

    Progress progress;
    ConvertibleSaveManager manager;
    Register(manager, progress);
    LogCapture log;
    // True in every scenario, even those that end in a fresh start: unreadable files are dealt
    // with inside the load.
    ASSERT_TRUE(manager.Load());
    EXPECT_EQ(progress.coins, s.coins);
    // Exactly one entry: when another file stands in for a damaged one, no strategy has run on the
    // damaged file first.
    EXPECT_THAT(progress.firstLoads, ElementsAre(s.firstLoad));
    EXPECT_THAT(Files(), ElementsAreArray(s.after));
    EXPECT_TRUE(s.logged.empty() || log.Contains(s.logged)) << "missing log: " << s.logged;
    // A fresh start writes no Save0, so there is nothing to decode. In the other cases this shows
    // that the content loaded now sits in Save0 itself, for example 30 after a delivered file.
    if (!s.firstLoad) {
      EXPECT_EQ(CoinsIn("Save0"), s.coins);
    }
    // No recovery copy may survive a successful load, whether it was restored, found unreadable or
    // passed over for a whole Save0.
    EXPECT_FALSE(manager.NeedRecoverFromCorruptedSave());
  }
}

// Covers a file cut short and one with altered content; both must fail the integrity check before
// any value is used, and end the same way.
TEST_F(SaveManagerTest, AnUnreadableSaveIsAFailedLoadThatIsKeptAsideAndTheGameStartsAsNew) {
  for (const char* fixture : {"coins10-truncated.sav", "coins10-tampered.sav"}) {
    SCOPED_TRACE(fixture);
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
      fs::remove(entry.path());
    Put("Save0", fixture);

    Progress progress;
    ConvertibleSaveManager manager;
    Register(manager, progress);
    LogCapture log;
    // The load reports success although the file failed, because the game can go on as new. The
    // failure itself is visible in the log and in the kept file.
    ASSERT_TRUE(manager.Load());

    // Nothing of the file reached the game: it runs as a first start.
    EXPECT_EQ(progress.coins, 0);
    EXPECT_EQ(progress.name, "");
    EXPECT_THAT(progress.items, IsEmpty());
    EXPECT_THAT(progress.firstLoads, ElementsAre(true));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Load Save Game Failed Save0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "failed its integrity check"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot load data. Please contact us for support!"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The unreadable file Save0 is kept as Save0-unreadable-"));

    // The file is kept byte for byte, and the next save writes a good Save0 beside it.
    const std::string aside = KeptAside("Save0");
    EXPECT_EQ(Bytes(aside), Fixture(fixture));
    progress.coins = 3;
    ASSERT_TRUE(manager.Save());
    EXPECT_THAT(Files(), ElementsAre("Save0", "Save0-lastgood", "Save0-unreadable-*"));
    // The save made after the fresh start is the one loaded next; the kept file is neither read
    // again nor removed by it.
    EXPECT_EQ(LoadAgain().coins, 3);
  }
}

TEST_F(SaveManagerTest, FilesKeptAsideNeverOverwriteEachOther) {
  // Nothing is saved in between, so each round moves its own Save0 aside. Both can fall within the
  // same second, so the second copy needs a different name even when the time is equal; two
  // entries at the end show that it got one.
  for (int round = 0; round < 2; ++round) {
    Put("Save0", "coins10-tampered.sav");
    Progress progress = LoadAgain();
    EXPECT_THAT(progress.firstLoads, ElementsAre(true));
  }
  EXPECT_THAT(Files(), ElementsAre("Save0-unreadable-*", "Save0-unreadable-*"));
}

// Here the file is readable and the strategy throws. That is not damage: the load returns false,
// no file is marked unreadable, and the game does not start as new.
TEST_F(SaveManagerTest, AFailingLoadStrategyRestoresTheBackupAndKeepsAReadableSave0) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> after;
  } cases[] = {
      {"no backup: Save0 stays", {{"Save0", "coins10.sav"}}, {"Save0"}},
      // The delivered file was loaded, failed, and the file it replaced comes back.
      {"delivered file: the old Save0 comes back", {{"Save0", "coins10.sav"}, {"Save0-new", "coins30.sav"}}, {"Save0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
      fs::remove(entry.path());
    for (const auto& [name, fixture] : c.files)
      Put(name, fixture);

    Progress progress;
    // Set before the load; CoinsLoader then throws as soon as it has recorded its run.
    progress.failLoads = true;
    ConvertibleSaveManager manager;
    Register(manager, progress);
    LogCapture log;
    EXPECT_FALSE(manager.Load());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Load strategy"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to load from save version 0"));
    EXPECT_THAT(Files(), ElementsAreArray(c.after));
    // In the second case Save0 held 10 and the delivered file 30. The delivered one took its
    // place, failed to load, and the replaced file has to return unchanged; the delivered file
    // does not stay beside it.
    EXPECT_EQ(Bytes("Save0"), Fixture("coins10.sav"));
  }
}

// --- Conversion between versions ---------------------------------------------------------------

TEST_F(SaveManagerTest, AnOlderVersionIsConvertedUpAndRemoved) {
  Put("Save0", "coins20.sav");
  // A different amount from Save0, so a load that wrongly preferred the spare would show 10
  // instead of 20.
  Put("Save0-lastgood", "coins10.sav");
  Progress progress;
  ConvertibleSaveManager manager;
  Register(manager, progress, true);
  LogCapture log;
  ASSERT_TRUE(manager.Load());

  EXPECT_TRUE(log.Contains(LogLevel::Info, "Convert save from 0 to 1"));
  EXPECT_THAT(progress.firstLoads, ElementsAre(false, false)); // version 0, then version 1
  EXPECT_EQ(progress.coins, 20);
  EXPECT_EQ(progress.name, "twenty");
  // The old spare goes together with Save0; left behind, it would be a version 0 file with older
  // progress. The conversion makes no spare for Save1, the first ordinary save does.
  EXPECT_THAT(Files(), ElementsAre("Save1"));
  ordered_json save1;
  ASSERT_TRUE(SaveFiles::Load("Save1", save1, TestSettings()).Ok());
  // Read straight from the file rather than through the loader, to show that the converted record
  // is written in the version 1 form.
  EXPECT_EQ(save1, ordered_json({{"Gold", 20}, {"Owner", "twenty"}}));

  // Saves are written at the newest version only.
  progress.coins = 21;
  ASSERT_TRUE(manager.Save());
  EXPECT_THAT(Files(), ElementsAre("Save1", "Save1-lastgood"));
  EXPECT_EQ(LoadAgain(true).coins, 21);
}

TEST_F(SaveManagerTest, AFailedConversionKeepsTheOlderFile) {
  Put("Save0", "coins20.sav");
  Storage::SetFileStepHook([](FileStep step, const fs::path& path) {
    // Fails one step only: writing the temporary behind Save1. The hook's result is the error for
    // that step, and 0 lets a step proceed, so reading Save0 works as usual.
    return step == FileStep::Write && path.filename() == Temporary("Save1") ? ENOSPC : 0;
  });
  Progress progress;
  ConvertibleSaveManager manager;
  Register(manager, progress, true);
  LogCapture log;
  EXPECT_FALSE(manager.Load());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to update save from save version 0 to 1"));
  // Neither Save1 nor its unfinished temporary may remain, and Save0 is removed only after Save1
  // has been written.
  EXPECT_THAT(Files(), ElementsAre("Save0"));
  EXPECT_EQ(Bytes("Save0"), Fixture("coins20.sav"));

  // With the hook cleared the same folder converts on the next start, so a full disk delays the
  // conversion without costing progress.
  Storage::SetFileStepHook({});
  EXPECT_EQ(LoadAgain(true).coins, 20);
  EXPECT_THAT(Files(), ElementsAre("Save1"));
}

TEST_F(SaveManagerTest, AnUnreadableOlderVersionLeavesAFreshNewestVersion) {
  Put("Save0", "coins10-truncated.sav");
  Progress progress = LoadAgain(true);
  EXPECT_THAT(progress.firstLoads, ElementsAre(true));
  EXPECT_EQ(progress.coins, 0);
  // The damaged version 0 file is kept aside and no Save1 is written: the new game exists only in
  // memory until its first save.
  EXPECT_THAT(Files(), ElementsAre("Save0-unreadable-*"));
}

// --- Saves that fail ------------------------------------------------------------------------

TEST_F(SaveManagerTest, AFailingSaveKeepsThePreviousContent) {
  // One refused step and its outcome. `step` and `file` together pick the operation, `saved` is
  // what Save returns, and loadedAfter is what the next start gets. The game goes from 10 to 11
  // coins, so 10 stands for the previous save and 11 for the new one.
  struct Case {
    const char* what;
    FileStep step;
    std::string file; // the file the step works on
    int error;
    bool saved;
    int loadedAfter;
    std::string logged;
    // The default fits saves that renew the spare; cases where the spare is not reached or cannot
    // be written set 10.
    int lastGoodAfter = 11; // the coins of the last good copy after the save
  } cases[] = {
      {"disk full while copying the recovery copy", FileStep::Open, Temporary("Save0-Recovery"), ENOSPC, true, 11,
       "Cannot create recovery data because of full disk. Please clean up storage!"},
      {"the recovery copy cannot be put in place", FileStep::Rename, "Save0-Recovery", EIO, true, 11,
       "Cannot create recovery data. Please contact us for support!"},
      {"disk full while making the backup", FileStep::Open, Temporary("Save0-backup"), ENOSPC, false, 10,
       "Save Failed Save0", 10},
      {"disk full while writing Save0", FileStep::Write, Temporary("Save0"), ENOSPC, false, 10,
       "No space left on device", 10},
      {"quota used up while writing Save0", FileStep::Write, Temporary("Save0"), EDQUOT, false, 10, "Save Failed Save0",
       10},
      {"the rename over Save0 is refused", FileStep::Rename, "Save0", EACCES, false, 10, "Save Failed Save0", 10},
      // The save itself went through; only its spare is one save behind.
      {"disk full while keeping the last good copy", FileStep::Write, Temporary("Save0-lastgood"), ENOSPC, true, 11,
       "Cannot keep the last good copy Save0-lastgood, the one before stays", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
      fs::remove(entry.path());
    // Save0 and its spare both start at 10 coins. The spare has to be there beforehand, or the
    // cases that expect the older one to stay could not be checked.
    Put("Save0", "coins10.sav");
    Put("Save0-lastgood", "coins10.sav");
    Progress progress;
    ConvertibleSaveManager manager;
    Register(manager, progress);
    ASSERT_TRUE(manager.Load());

    progress.coins = 11;
    // Set after the load so that only the save is disturbed. Both the step and the name must
    // match: opening the temporary of Save0-backup fails while opening that of Save0-Recovery goes
    // through.
    Storage::SetFileStepHook(
        [&](FileStep step, const fs::path& path) { return step == c.step && path.filename() == c.file ? c.error : 0; });
    LogCapture log;
    EXPECT_EQ(manager.Save(), c.saved);
    // Cleared before the checks, because the reads below and the next load pass through the same
    // hook.
    Storage::SetFileStepHook({});

    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << "missing log: " << c.logged;
    // A failure in a helper copy may log its own error, but the message about the whole save must
    // appear exactly when Save returned false.
    EXPECT_EQ(log.Contains(LogLevel::Error, "Failed to save game version 0"), !c.saved);
    // The previous file is whole; a failed save leaves the recovery copy for the next load.
    EXPECT_EQ(CoinsIn("Save0"), c.saved ? 11 : 10);
    // A recovery copy still in the folder is what marks the save as interrupted; a successful save
    // has removed its own.
    EXPECT_EQ(manager.NeedRecoverFromCorruptedSave(), !c.saved);
    EXPECT_EQ(CoinsIn("Save0-lastgood"), c.lastGoodAfter);
    EXPECT_EQ(LoadAgain().coins, c.loadedAfter);
    // The load above cleans up what a failed save left, so each case ends with the same two files
    // and no temporary, recovery or backup copy.
    EXPECT_THAT(Files(), ElementsAre("Save0", "Save0-lastgood"));
  }
}

TEST_F(SaveManagerTest, AFailureAtAnyFileStepOfASaveLeavesALoadableSave) {
  Put("Save0", "coins10.sav");
  // Repeats a save with the first step failing, then the second, and so on. The folder is not
  // reset between rounds, so each one starts from whatever the last left, and the amount grows
  // from 10 with every save that goes through.
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE("failing step " + std::to_string(failAt));
    Progress progress;
    ConvertibleSaveManager manager;
    Register(manager, progress);
    ASSERT_TRUE(manager.Load());
    const int before = progress.coins;
    progress.coins = before + 1;

    int steps = 0;
    // Exactly one step fails; the count goes on, so later steps, including any cleanup, run
    // normally. If a save took 20 steps, round 21 would count 20, fail nothing and end the loop.
    Storage::SetFileStepHook([&](FileStep, const fs::path&) { return ++steps == failAt ? ENOSPC : 0; });
    bool saved = false;
    {
      LogCapture quiet;
      saved = manager.Save();
    }
    Storage::SetFileStepHook({});
    if (steps < failAt) break; // the save took fewer steps: every one has failed once

    Progress next = LoadAgain();
    EXPECT_THAT(next.firstLoads, ElementsAre(false));
    // Either whole save is acceptable, but not a mix, an older one or a fresh start.
    EXPECT_TRUE(next.coins == before || next.coins == before + 1) << next.coins;
    if (!saved) {
      // When Save reported a failure, the new amount must not turn up at the next start.
      EXPECT_EQ(next.coins, before);
    }
    // The spare itself may be missing after a failed step, but leftovers of any other kind may
    // not.
    EXPECT_THAT(Files(), AnyOf(ElementsAre("Save0"), ElementsAre("Save0", "Save0-lastgood")));
    // A spare that is there is whole, and no newer than the save.
    if (SaveFiles::Exists("Save0-lastgood")) {
      // An unreadable spare counts as -1. That passes this comparison but fails the next one,
      // which demands at least the 10 coins the test began with.
      EXPECT_LE(CoinsIn("Save0-lastgood").value_or(-1), next.coins);
      EXPECT_GE(CoinsIn("Save0-lastgood").value_or(-1), 10);
    }
  }
}

// A save waits for the disk where a power cut could cost the player: the new file and its
// last good copy are flushed before they are renamed into place, the folder is synced after
// each, and after the recovery copy is dropped (one that came back would roll the save
// back). The recovery and backup copies are second names of a file already on the disk,
// and the file's own synced write follows them, so they wait for no folder sync of their own.
TEST_F(SaveManagerTest, ASaveWaitsForTheDiskWhereAPowerCutWouldCostThePlayer) {
  Put("Save0", "coins10.sav");
  Progress progress;
  ConvertibleSaveManager manager;
  Register(manager, progress);
  ASSERT_TRUE(manager.Load());
  progress.coins = 11;

  struct Step {
    FileStep step;
    std::string name;
  };
  // The steps in the order they happened; the checks below compare positions in this list.
  std::vector<Step> steps;
  // Records each step and returns 0, so the save runs undisturbed.
  Storage::SetFileStepHook([&](FileStep step, const fs::path& path) {
    steps.push_back({step, path.filename().string()});
    return 0;
  });
  ASSERT_TRUE(manager.Save());
  Storage::SetFileStepHook({});

  // Position of the first matching step from `from` on. With no match the test is marked failed
  // and the size of the list is returned, a position past the end that the loops and nextChange
  // below can still handle.
  const auto find = [&](FileStep step, const std::string& name, std::size_t from = 0) {
    for (std::size_t i = from; i < steps.size(); ++i) {
      if (steps[i].step == step && steps[i].name == name) return i;
    }
    ADD_FAILURE() << "no " << engine::FileStepName(step) << " of " << name;
    return steps.size();
  };
  // The next step after `i` that is not a write or a flush of a temporary.
  const auto nextChange = [&](std::size_t i) {
    while (++i < steps.size() && (steps[i].step == FileStep::Write || steps[i].step == FileStep::Sync)) {
    }
    // Read means that nothing follows. Both callers expect SyncFolder, so reaching the end of the
    // list fails the check.
    return i < steps.size() ? steps[i].step : FileStep::Read;
  };
  for (const std::string file : {"Save0", "Save0-lastgood"}) {
    SCOPED_TRACE(file);
    // A rename is recorded under its target, while the flush before it is recorded under the
    // temporary's name; hence the two different names here.
    const std::size_t rename = find(FileStep::Rename, file);
    // If the rename came first, a power cut could leave the final name pointing at content that
    // had not reached the disk.
    EXPECT_LT(find(FileStep::Sync, Temporary(file)), rename);
    EXPECT_EQ(nextChange(rename), FileStep::SyncFolder);
  }
  // Starts as "not found" and ends on the last removal, the one that has to reach the disk; an
  // earlier removal would not show that the copy stays gone.
  std::size_t lastRemoval = steps.size();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].step == FileStep::Remove && steps[i].name == "Save0-Recovery") lastRemoval = i;
  }
  // Stops here when the copy was not removed at all, since there is then no step to look behind.
  ASSERT_LT(lastRemoval, steps.size());
  EXPECT_EQ(nextChange(lastRemoval), FileStep::SyncFolder);

  const std::size_t recoveryMade = find(FileStep::Rename, "Save0-Recovery");
  const std::size_t fileWritten = find(FileStep::Open, Temporary("Save0"));
  // Covers the stretch from the recovery copy's rename to the opening of the new file's temporary,
  // where the backup is made too. A folder sync here would add a wait to each save for no gain.
  for (std::size_t i = recoveryMade; i < fileWritten && i < steps.size(); ++i) {
    EXPECT_NE(steps[i].step, FileStep::SyncFolder) << "step " << i << " after " << steps[i - 1].name;
  }
  EXPECT_EQ(LoadAgain().coins, 11);
}

TEST_F(SaveManagerTest, ADamagedByteInSave0FallsBackToTheLastGoodSave) {
  Register(manager_, progress_);
  ASSERT_TRUE(manager_.Load());
  // Two saves with different amounts, to tell which one the spare holds: 8 shows that it follows
  // the latest save, while 7 would mean it lags one behind.
  for (int coins : {7, 8}) {
    progress_.coins = coins;
    ASSERT_TRUE(manager_.Save());
  }
  testsupport::DamageOneByte(dir_.Path() / "Save0");

  LogCapture log;
  Progress next = LoadAgain();
  EXPECT_THAT(next.firstLoads, ElementsAre(false)) << "the progress was lost";
  EXPECT_EQ(next.coins, 8);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Save0 failed its check; the last good copy Save0-lastgood is loaded in its place"));
  // The spare was copied back to Save0 and also stays, so a second damaged file could be replaced
  // the same way.
  EXPECT_THAT(Files(), ElementsAre("Save0", "Save0-lastgood", "Save0-unreadable-*"));
  // Failure messages must not carry decoded save content; the quoted key would appear if the
  // record had been printed.
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.text.find("\"Coins\""), std::string::npos) << line.text;
}

// --- The other operations ------------------------------------------------------------------

TEST_F(SaveManagerTest, RecoveryIsNeededWhileARecoveryCopyIsInTheFolder) {
  Register(manager_, progress_);
  // Names of files to create and whether recovery is reported. Save7-Recovery counts although no
  // version 7 is registered, and a backup or a file kept aside does not count.
  struct Case {
    std::vector<std::string> names;
    bool needed;
  } cases[] = {
      {{}, false},
      {{"Save0"}, false},
      {{"Save0", "Save0-backup", "Save0-unreadable-20240503T150700Z"}, false},
      {{"Save0", "Save0-Recovery"}, true},
      {{"Save7-Recovery"}, true},
      {{Temporary("Save0-Recovery")}, false}, // an interrupted copy is not a copy
  };
  for (const auto& c : cases) {
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
      fs::remove(entry.path());
    for (const auto& name : c.names)
      std::ofstream(dir_.Path() / name) << "x";
    EXPECT_EQ(manager_.NeedRecoverFromCorruptedSave(), c.needed) << ::testing::PrintToString(c.names);
  }
}

TEST_F(SaveManagerTest, SaversAndLoadersAreFoundByVersionPosition) {
  // Registered with version 1 first, so finding version 0 at position 0 relies on the manager's
  // sorting.
  Register(manager_, progress_, true);
  // -1 and 2 lie just outside the two registered positions and must give null rather than read
  // past the list.
  for (int version : {-1, 0, 1, 2}) {
    SCOPED_TRACE(version);
    const bool present = version == 0 || version == 1;
    // Fatal on a mismatch, because the pointers are dereferenced right after.
    ASSERT_EQ(manager_.GetSaver(version) != nullptr, present);
    ASSERT_EQ(manager_.GetLoader(version) != nullptr, present);
    if (present) {
      EXPECT_EQ(manager_.GetSaver(version)->SaveFileVersion(), version);
      EXPECT_EQ(manager_.GetLoader(version)->SaveFileVersion(), version);
    }
  }
}

TEST_F(SaveManagerTest, ARootParsedToASaveFileIsAdoptedAtTheNextLoad) {
  Register(manager_, progress_);
  CoinsRoot root;
  root.Coins = 42;
  root.Name = "delivered";
  // Writes the root as a delivered file beside the save instead of over it. Save0 changes when the
  // next load adopts the file, so the running game's save is not touched.
  manager_.ParseRootToSaveFile(root, 0);
  EXPECT_THAT(Files(), ElementsAre("Save0-new"));
  EXPECT_EQ(CoinsIn("Save0-new"), 42);

  Progress next = LoadAgain();
  EXPECT_EQ(next.coins, 42);
  EXPECT_EQ(next.name, "delivered");
  EXPECT_THAT(Files(), ElementsAre("Save0"));

  LogCapture log;
  // Two refusals: no loader is registered at 5, and a root that reports version 1 may not be
  // stored as version 0. Both are logged and leave no Save0-new behind.
  manager_.ParseRootToSaveFile(root, 5);
  GoldRoot wrongVersion;
  manager_.ParseRootToSaveFile(wrongVersion, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "gameLoader 5 not exist. Cannot parse raw string into save file"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "failed to save rootSave with 0. "));
  EXPECT_THAT(Files(), ElementsAre("Save0"));

  ConvertibleSaveManager loaderOnly;
  // A pair may lack its saver. The loader is found, so this request gets as far as looking for the
  // saver before it is refused.
  loaderOnly.AddSaveLoadStrategy(nullptr, std::make_shared<LoaderV0>(progress_));
  loaderOnly.ParseRootToSaveFile(root, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "gameSaver 0 not exist. Cannot save file"));
}

TEST_F(SaveManagerTest, RawContentIsTheDecryptedTextAndNeverLogged) {
  Register(manager_, progress_, true);
  // No file gives an empty text, the same answer as for a file that cannot be opened further down.
  EXPECT_EQ(manager_.GetRawFileContent(), "");

  Put("Save0", "coins10.sav");
  Put("Save1", "coins20.sav"); // the oldest version file is the one read
  LogCapture log;
  const std::string raw = manager_.GetRawFileContent();
  EXPECT_EQ(ordered_json::parse(raw)["Coins"], 10);

  // Text that does not parse is named by length and hash, and the password never shows.
  std::unique_ptr<ISaveRoot> root;
  auto loader = manager_.GetLoader(0);
  // The closing brace is missing, so parsing fails before the shape is examined. The distinctive
  // word makes any quotation of the text easy to find in the log.
  EXPECT_FALSE(loader->LoadFromRaw(R"({"Coins": "ten-marker")", root, true));
  EXPECT_EQ(root, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "sha256"));
  Put("Save0", "coins10-tampered.sav");
  EXPECT_EQ(manager_.GetRawFileContent(), "");
  // Searches all captured messages, from the failed parse as well as from the damaged file, for
  // the rejected text, a quoted value and the password.
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("ten-marker"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("\"ten\""), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(kPassword), std::string::npos) << line.text;
  }

  ASSERT_TRUE(loader->LoadFromRaw(raw, root, true));
  ASSERT_NE(root, nullptr);
  // The cast holds because the loader at position 0 is a LoaderV0, which builds a CoinsRoot.
  EXPECT_EQ(static_cast<CoinsRoot&>(*root).Coins, 10);
  EXPECT_EQ(progress_.coins, 10);
  // A single entry, so the strategy ran for the good text and not for the one that failed to
  // parse.
  EXPECT_THAT(progress_.firstLoads, ElementsAre(false));
}

// What counts as a duplicate is the same object, not the same type: each constructor has already
// added a strategy of this type, and loadStep and saveStep are still accepted once. The second
// call is logged and changes nothing.
TEST_F(SaveManagerTest, AStrategyAddedTwiceIsRefusedAndRunsOnce) {
  auto loader = std::make_shared<LoaderV0>(progress_);
  auto saver = std::make_shared<SaverV0>(progress_);
  auto loadStep = std::make_shared<CoinsLoader>();
  auto saveStep = std::make_shared<CoinsSaver>();
  LogCapture log;
  loader->AddLoadStrategy(loadStep);
  loader->AddLoadStrategy(loadStep);
  saver->AddSaveStrategy(saveStep);
  saver->AddSaveStrategy(saveStep);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Load strategy has already been added savetest::CoinsLoader"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Save strategy has already been added savetest::CoinsSaver"));
  EXPECT_EQ(loader->LoadStrategies().size(), 2u); // the constructor's and this one
  EXPECT_EQ(saver->SaveStrategies().size(), 2u);
}

TEST_F(SaveManagerTest, LoadAsyncLoadsOnTheNextFrameAndThenCallsBack) {
  Put("Save0", "coins10.sav");
  engine::Engine engine;
  engine::RoutineRunner host;
  // Given a runner, the manager starts its load routine there, which is why the runner later
  // counts one. Engine and runner are declared first so that they outlive the manager.
  ConvertibleSaveManager manager(&host);
  Register(manager, progress_);
  int calls = 0;
  auto task = manager.LoadAsync([&] {
    EXPECT_EQ(progress_.coins, 10); // called after the load
    ++calls;
  });
  // Nothing has been read yet when LoadAsync returns; the work waits for the engine's next step.
  EXPECT_FALSE(task.IsDone());
  EXPECT_EQ(progress_.coins, 0);
  EXPECT_EQ(host.RunningCount(), 1u);
  // One frame is enough for the load, the callback and the completion of the task.
  engine.Step(1.0f / 60.0f);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(calls, 1);

  int saved = 0;
  progress_.coins = 12;
  // Unlike the load, the save is finished when the call returns: no engine step follows, yet the
  // callback has run once and found the new amount in the file.
  manager.SaveAsync([&] {
    EXPECT_EQ(CoinsIn("Save0"), 12);
    ++saved;
  });
  EXPECT_EQ(saved, 1);
}

TEST_F(SaveManagerTest, ALoadAsyncOutlivedByItsManagerDoesNothing) {
  Put("Save0", "coins10.sav");
  engine::Engine engine;
  Progress progress;
  int calls = 0;
  // Declared outside the block so that it can still be examined after the manager is gone.
  engine::Task<void> task;
  {
    ConvertibleSaveManager manager;
    Register(manager, progress);
    // Captures the counter by reference, which stays valid because it is declared outside the
    // block.
    task = manager.LoadAsync([&] { ++calls; });
  }
  engine.Step(1.0f / 60.0f);
  // The task must still finish, so that anyone waiting for it is released, but it neither loads
  // nor calls back.
  EXPECT_TRUE(task.IsDone());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(progress.coins, 0);
}

TEST_F(SaveManagerTest, HeldWritesLoadTheFileAsItIsAndNeverWriteIt) {
  Put("Save0", "coins20.sav");
  Progress progress;
  ConvertibleSaveManager manager;
  // Version 1 is registered too, so without the hold this load would write Save1 and remove Save0.
  Register(manager, progress, true);
  manager.HoldWrites("the data did not load");
  LogCapture log;
  ASSERT_TRUE(manager.Load());
  EXPECT_EQ(progress.coins, 20) << "read from version 0, not converted";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Save version 0 is loaded without converting it: the data did not load"));

  // Stands for a game state that should not reach the disk: if the refused save went through, 0
  // coins would replace the 20 in the file.
  progress.coins = 0;
  EXPECT_FALSE(manager.Save());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "The game is not saved: the data did not load"));
  EXPECT_THAT(Files(), ElementsAre("Save0"));
  // Compared byte for byte, so even rewriting the file with equal content would be noticed if it
  // changed the sealed bytes.
  EXPECT_EQ(Bytes("Save0"), Fixture("coins20.sav"));
}
