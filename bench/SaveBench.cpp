/*
 * Measures what it costs to seal, write and read back a player save, first in memory, then through
 * a single file, then through the save manager. The same generated JSON document feeds each stage,
 * so their times can be compared. Each benchmark first makes a BenchFolder, which points the
 * static storage settings at a temporary directory and puts them back at the end; it must exist
 * before anything is saved. For the manager, small strategies copy the document between a context
 * and a save root, so that little but the protocol itself is timed.
 */
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/SaveCipher.h"
#include "engine/storage/SaveFiles.h"
#include "engine/storage/Storage.h"
#include "framework/save/BaseGameLoader.h"
#include "framework/save/BaseGameSaver.h"
#include "framework/save/ConvertibleSaveManager.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// About 100 KB of JSON shaped like a player save: many small records with ids and flags.
ordered_json BigRoot() {
  ordered_json skins = ordered_json::array();
  for (int i = 0; i < 1700; ++i) {
    // The flags and numbers vary with the index so that the records are not all alike: record 6
    // has both flags true and amount 42, record 7 has both false and amount 49.
    skins.push_back(
        {{"Id", "skin_" + std::to_string(i)}, {"Unlock", i % 3 == 0}, {"Seen", i % 2 == 0}, {"Amount", i * 7}});
  }
  return {{"PlayerSave", {{"CurrentStageId", 42}, {"SelectedSkinId", "skin_7"}, {"SkinSaves", skins}}}};
}

// Saving and loading must use the same settings, so every file benchmark and both manager classes
// take them from here.
engine::SaveFileSettings Sealed() {
  engine::SaveFileSettings settings;
  settings.encrypt = true;
  return settings;
}

// A data folder of its own for one benchmark, with any key stretching already done.
class BenchFolder {
public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "kelvra-bench-XXXXXX").string();
    // mkdtemp replaces the six X's in place with a unique suffix, so it needs a writable buffer,
    // and `pattern` holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    engine::Storage::SetDataDir(path_);
    engine::Log::SetEnabled(false);
    std::string warm;
    // Sealing once here keeps the one-off work out of the first timed iteration.
    if (!engine::SaveCipher::Seal("warm", engine::Storage::SavePassword(), warm).Ok()) {
      throw std::runtime_error("cannot seal with the save password");
    }
  }
  ~BenchFolder() {
    engine::Log::SetEnabled(true);
    engine::Storage::SetDataDir({});
    std::error_code ec;
    // The error_code overload reports a failure without throwing, which matters inside a
    // destructor.
    fs::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, and reset the data directory while the
  // other was still in use.
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

private:
  fs::path path_;
};

void BM_SealOpen100KBInMemory(benchmark::State& state) {
  BenchFolder folder;
  const std::string text = BigRoot().dump();
  const std::string password = engine::Storage::SavePassword();
  std::string sealed;
  std::string opened;
  for (auto _ : state) {
    // Opening is tried only if sealing succeeded. The two output strings live outside the loop and
    // are reused by each iteration.
    if (!engine::SaveCipher::Seal(text, password, sealed).Ok() ||
        !engine::SaveCipher::Open(sealed, password, opened).Ok()) {
      state.SkipWithError("seal or open failed");
      break;
    }
    benchmark::DoNotOptimize(opened.data());
  }
  // Doubled because the text is processed twice in an iteration, once sealed and once opened.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
}
BENCHMARK(BM_SealOpen100KBInMemory)->Unit(benchmark::kMillisecond);

void BM_SaveFile100KBSealed(benchmark::State& state) {
  BenchFolder folder;
  const ordered_json root = BigRoot();
  // The size of the compact JSON text, before sealing, for relating the time to the amount of
  // data.
  state.counters["json_bytes"] = static_cast<double>(root.dump().size());
  for (auto _ : state) {
    if (!engine::SaveFiles::Save("Save0", root, Sealed()).Ok()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveFile100KBSealed)->Unit(benchmark::kMillisecond);

void BM_LoadFile100KBSealed(benchmark::State& state) {
  BenchFolder folder;
  // Written once before the loop, so only the loading is timed.
  if (!engine::SaveFiles::Save("Save0", BigRoot(), Sealed()).Ok()) state.SkipWithError("save failed");
  ordered_json loaded;
  for (auto _ : state) {
    if (!engine::SaveFiles::Load("Save0", loaded, Sealed()).Ok()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadFile100KBSealed)->Unit(benchmark::kMillisecond);

// --- The whole protocol: recovery copy, backup, atomic write; or recovery check and load ---

struct BenchContext {
  ordered_json state;
};

struct JsonRoot : framework::ISaveRoot {
  ordered_json data;
  int SaveRootVersion() const override { return 0; }
  void FixNullSaveContainers() override {}
  ordered_json ToJson() const override { return data; }
  bool FromJson(const ordered_json& json, std::string& problem) override {
    // The comma expression stores the message and yields false. `data` keeps its old value when
    // the input is refused.
    if (!json.is_object()) return (problem = "not an object", false);
    data = json;
    return true;
  }
};

struct CopyIn : framework::ISaveStrategy<JsonRoot, BenchContext> {
  // Copies, so the context still holds the full document for the next save.
  void Save(int, JsonRoot& root, BenchContext& context) override { root.data = context.state; }
};
struct CopyOut : framework::ILoadStrategy<JsonRoot, BenchContext> {
  // Moves instead of copying, which leaves the root's data unspecified; the root is not meant to
  // be read again after this.
  void Load(int, JsonRoot& root, BenchContext& context, bool) override { context.state = std::move(root.data); }
};

class Saver : public framework::BaseGameSaver<JsonRoot, BenchContext> {
public:
  // The saver keeps to the context it is given, so that context is declared before the manager in
  // the benchmarks and outlives it.
  explicit Saver(BenchContext& context) : BaseGameSaver(context) { AddSaveStrategy(std::make_shared<CopyIn>()); }
  int SaveFileVersion() const override { return 0; }
  engine::SaveFileSettings SaveGameSettings() const override { return Sealed(); }
};

class Loader : public framework::BaseGameLoader<JsonRoot, BenchContext> {
public:
  explicit Loader(BenchContext& context) : BaseGameLoader(context) { AddLoadStrategy(std::make_shared<CopyOut>()); }
  int SaveFileVersion() const override { return 0; }
  engine::SaveFileSettings SaveGameSettings() const override { return Sealed(); }
  bool LoadFromRaw(std::string_view raw, std::unique_ptr<framework::ISaveRoot>& root, bool use) override {
    return LoadRootFromRaw(raw, root, use);
  }
};

void BM_ManagerSave100KB(benchmark::State& state) {
  BenchFolder folder;
  BenchContext context{BigRoot()};
  framework::ConvertibleSaveManager manager;
  manager.AddSaveLoadStrategy(std::make_shared<Saver>(context), std::make_shared<Loader>(context));
  // An untimed first save, so that every timed one finds the files of an earlier save in the
  // folder.
  if (!manager.Save()) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (!manager.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_ManagerSave100KB)->Unit(benchmark::kMillisecond);

void BM_ManagerLoad100KB(benchmark::State& state) {
  BenchFolder folder;
  BenchContext context{BigRoot()};
  framework::ConvertibleSaveManager manager;
  manager.AddSaveLoadStrategy(std::make_shared<Saver>(context), std::make_shared<Loader>(context));
  // Gives the loop something to load. Each load then replaces the context's state with what was
  // read.
  if (!manager.Save()) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (!manager.Load()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(context.state);
  }
}
BENCHMARK(BM_ManagerLoad100KB)->Unit(benchmark::kMillisecond);

} // namespace
