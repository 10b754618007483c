#pragma once

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/SaveFiles.h"
#include "framework/save/IGameSaver.h"
#include "framework/save/ISaveStrategy.h"
#include "framework/save/SaveFileNames.h"

namespace framework {

// A version's saver over root type T and context K: a fresh root filled by the save
// strategies in the order they were added, written with the version's settings.
//
// The file is never deleted or written in place: the new text goes to a temporary that is
// synced and renamed over it, so a failure at any point leaves the previous file whole.
// The "-backup" copy is still taken and dropped around the write, so that an interrupted
// write leaves the same trace as ever, and a write that fails after its rename can put the
// previous file back: a save that reports failure has left the previous file.
template <class T, class K> class BaseGameSaver : public IGameSaver {
  static_assert(std::is_base_of_v<ISaveRoot, T>, "a save root implements ISaveRoot");
  static_assert(std::is_default_constructible_v<T>);

public:
  using Strategy = ISaveStrategy<T, K>;

  explicit BaseGameSaver(K& context) : context_(context) {}

  K& Context() const { return context_; }
  const std::vector<std::shared_ptr<Strategy>>& SaveStrategies() const { return strategies_; }

  virtual engine::SaveFileSettings SaveGameSettings() const = 0;

  void AddSaveStrategy(std::shared_ptr<Strategy> strategy) {
    if (!strategy) return;
    if (std::find(strategies_.begin(), strategies_.end(), strategy) != strategies_.end()) {
      engine::Log::Error("Save strategy has already been added " + engine::Demangle(typeid(*strategy).name()));
      return;
    }
    strategies_.push_back(std::move(strategy));
  }

  [[nodiscard]] bool Save(const std::string& fileName) override {
    T root{};
    const auto strategies = strategies_;
    for (const auto& strategy : strategies) {
      try {
        strategy->Save(this->SaveFileVersion(), root, context_);
      } catch (const std::exception& error) {
        // Nothing has been written yet.
        engine::Log::Error("Save Failed " + fileName + " save strategy " + engine::Demangle(typeid(*strategy).name()) +
                           " failed: " + error.what());
        return false;
      }
    }
    return Write(root, fileName);
  }

  [[nodiscard]] bool Save(const ISaveRoot& root, const std::string& fileName) override {
    if (root.SaveRootVersion() != this->SaveFileVersion()) {
      engine::Log::Error("Save Failed " + fileName + " a root of version " + std::to_string(root.SaveRootVersion()) +
                         " is not a save of version " + std::to_string(this->SaveFileVersion()));
      return false;
    }
    return Write(root, fileName);
  }

private:
  [[nodiscard]] bool Write(const ISaveRoot& root, const std::string& fileName) {
    const auto settings = SaveGameSettings();
    const std::string backup = SaveFileNames::Backup(fileName);
    const bool existed = engine::SaveFiles::Exists(fileName, settings);
    engine::StorageStatus status;
    // The backup serves this run's roll-back only (the next load drops one that stays), so
    // neither taking nor dropping it waits for a folder sync.
    if (existed) {
      engine::FileIO::LaterFolderSync later;
      status = engine::SaveFiles::Copy(fileName, backup, settings);
    }
    if (status.Ok()) {
      status = engine::SaveFiles::Save(fileName, root.ToJson(), settings);
      // A write that failed after its rename (the folder would not sync) has put the new
      // file in place: a failed save must leave the previous one.
      if (!status.Ok()) RollBack(fileName, existed, settings);
    }
    if (!status.Ok()) {
      engine::Log::Error("Save Failed " + fileName + " " + status.message);
      LogIfFailed(engine::SaveFiles::Delete(backup, settings));
      return false;
    }
    // The new file is in place and synced; a backup that stays is dropped by the next load.
    engine::FileIO::LaterFolderSync later;
    LogIfFailed(engine::SaveFiles::Delete(backup, settings));
    return true;
  }

  // The previous file comes back over the new one in one step; a file that was not there
  // before goes.
  static void RollBack(const std::string& fileName, bool existed, const engine::SaveFileSettings& settings) {
    const std::string backup = SaveFileNames::Backup(fileName);
    if (existed) {
      if (engine::SaveFiles::Exists(backup, settings)) LogIfFailed(engine::SaveFiles::Move(backup, fileName, settings));
    } else {
      LogIfFailed(engine::SaveFiles::Delete(fileName, settings));
    }
  }

  static void LogIfFailed(const engine::StorageStatus& status) {
    if (!status.Ok()) engine::Log::Warning(status.message);
  }

  K& context_;
  std::vector<std::shared_ptr<Strategy>> strategies_;
};

} // namespace framework
