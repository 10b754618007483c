#pragma once

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/storage/SaveFiles.h"
#include "framework/save/IGameLoader.h"
#include "framework/save/ILoadStrategy.h"
#include "framework/save/SaveFileNames.h"

namespace framework {

// A version's loader over root type T and context K: reads the file with the version's
// settings and hands the root to the load strategies in the order they were added. A
// file is decoded whole (tag, JSON, record) into a root of its own before any strategy
// sees it, so a bad file changes nothing.
template <class T, class K> class BaseGameLoader : public IGameLoader {
  static_assert(std::is_base_of_v<ISaveRoot, T>, "a save root implements ISaveRoot");
  static_assert(std::is_default_constructible_v<T> && std::is_move_assignable_v<T>);

public:
  using Strategy = ILoadStrategy<T, K>;

  explicit BaseGameLoader(K& context) : context_(context) {}

  K& Context() const { return context_; }
  const std::vector<std::shared_ptr<Strategy>>& LoadStrategies() const { return strategies_; }

  engine::SaveFileSettings SaveGameSettings() const override { return {}; }

  void AddLoadStrategy(std::shared_ptr<Strategy> strategy) {
    if (!strategy) return;
    if (std::find(strategies_.begin(), strategies_.end(), strategy) != strategies_.end()) {
      engine::Log::Error("Load strategy has already been added " + engine::Demangle(typeid(*strategy).name()));
      return;
    }
    strategies_.push_back(std::move(strategy));
  }

  [[nodiscard]] bool Load(const std::string& fileName) override {
    T root{};
    bool firstLoad = true;
    if (engine::SaveFiles::Exists(fileName, SaveGameSettings())) {
      if (auto status = ReadRoot(fileName, root); !status.Ok()) {
        engine::Log::Error("Load Save Game Failed " + fileName);
        engine::Log::Error(status.message);
        LogCannotLoadData(status);
        return false;
      }
      firstLoad = false;
    }
    return RunLoadStrategies(root, firstLoad, false);
  }

  std::string GetRawFileText(const std::string& fileName) override {
    std::string text;
    if (auto status = engine::SaveFiles::LoadText(fileName, text, SaveGameSettings()); !status.Ok()) {
      engine::Log::Error("Cannot read the save text: " + status.message);
      return {};
    }
    return text;
  }

  engine::StorageStatus Verify(const std::string& fileName) override {
    T root{};
    return ReadRoot(fileName, root);
  }

protected:
  // Reads and checks a whole root from the file; `out` is replaced only on success.
  engine::StorageStatus ReadRoot(const std::string& fileName, T& out) {
    nlohmann::ordered_json json;
    if (auto status = engine::SaveFiles::Load(fileName, json, SaveGameSettings()); !status.Ok()) return status;
    auto status = ParseRoot(json, out);
    if (!status.Ok()) status.message = fileName + ": " + status.message;
    return status;
  }

  engine::StorageStatus ParseRoot(const nlohmann::ordered_json& json, T& out) {
    T candidate{};
    std::string problem;
    if (!candidate.FromJson(json, problem)) {
      return engine::StorageStatus::Failure(engine::StorageErrorKind::Corrupt,
                                            "the record does not fit save version " +
                                                std::to_string(this->SaveFileVersion()) + ": " + problem);
    }
    candidate.FixNullSaveContainers();
    out = std::move(candidate);
    return engine::StorageStatus::Success();
  }

  // Runs the strategies in order. A failing one is logged; `keepGoing` decides whether
  // the rest still run. True when none failed.
  [[nodiscard]] bool RunLoadStrategies(T& root, bool firstLoad, bool keepGoing) {
    bool allRan = true;
    const auto strategies = strategies_; // a strategy may add another
    for (const auto& strategy : strategies) {
      try {
        strategy->Load(this->SaveFileVersion(), root, context_, firstLoad);
      } catch (const std::exception& error) {
        engine::Log::Error("Load strategy " + engine::Demangle(typeid(*strategy).name()) + " failed: " + error.what());
        allRan = false;
        if (!keepGoing) return false;
      }
    }
    return allRan;
  }

  // A ready LoadFromRaw for versions that need nothing more: decrypted text to a root,
  // strategies run with firstLoad false, each failing one logged and the next one run.
  // A text that does not parse is logged by its length and hash, never shown.
  [[nodiscard]] bool LoadRootFromRaw(std::string_view rawText, std::unique_ptr<ISaveRoot>& root, bool useLoadStrategy) {
    nlohmann::ordered_json json;
    auto status = engine::SaveFiles::ParseJson(rawText, json);
    auto parsed = std::make_unique<T>();
    if (status.Ok()) status = ParseRoot(json, *parsed);
    if (!status.Ok()) {
      engine::Log::Error("Load raw text Failed " + status.message);
      root.reset();
      return false;
    }
    // Each failing strategy is logged, and the rest still run: the root itself was read.
    if (useLoadStrategy) static_cast<void>(RunLoadStrategies(*parsed, false, true));
    root = std::move(parsed);
    return true;
  }

private:
  K& context_;
  std::vector<std::shared_ptr<Strategy>> strategies_;
};

} // namespace framework
