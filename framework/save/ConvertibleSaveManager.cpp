#include "framework/save/ConvertibleSaveManager.h"

#include <algorithm>
#include <exception>

#include "engine/async/Awaitables.h"
#include "engine/async/FrameScheduler.h"
#include "engine/core/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/SaveFiles.h"
#include "framework/save/SaveFileNames.h"

namespace framework {

using engine::Log;
using engine::SaveFiles;

namespace {

std::string Text(int version) { return std::to_string(version); }

template <class T> void SortByVersion(std::vector<std::shared_ptr<T>>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->SaveFileVersion() < b->SaveFileVersion(); });
}

void LogIfFailed(const engine::StorageStatus& status) {
  if (!status.Ok()) Log::Warning(status.message);
}

} // namespace

ConvertibleSaveManager::ConvertibleSaveManager(engine::RoutineRunner* host) : host_(host) {}

ConvertibleSaveManager::~ConvertibleSaveManager() { alive_.reset(); }

engine::SaveFileSettings ConvertibleSaveManager::SettingsOf(int version) const {
  auto loader = GetLoader(version);
  return loader ? loader->SaveGameSettings() : engine::SaveFileSettings{};
}

bool ConvertibleSaveManager::NeedRecoverFromCorruptedSave() const {
  std::vector<std::filesystem::path> folders;
  for (const auto& loader : loaders_)
    folders.push_back(SaveFiles::Folder(loader->SaveGameSettings()));
  if (folders.empty()) folders.push_back(SaveFiles::Folder());
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (const auto& folder : folders) {
    engine::SaveFileSettings settings;
    settings.basePath = folder;
    for (const auto& name : SaveFiles::List(settings)) {
      if (name.find(SaveFileNames::RecoverySuffix) != std::string::npos) return true;
    }
  }
  return false;
}

void ConvertibleSaveManager::AddSaveLoadStrategy(std::shared_ptr<IGameSaver> saver,
                                                 std::shared_ptr<IGameLoader> loader) {
  if (saver) {
    savers_.push_back(std::move(saver));
    SortByVersion(savers_);
  }
  if (loader) {
    loaders_.push_back(std::move(loader));
    SortByVersion(loaders_);
  }
}

std::shared_ptr<IGameSaver> ConvertibleSaveManager::GetSaver(int version) const {
  if (version < 0 || static_cast<std::size_t>(version) >= savers_.size()) return nullptr;
  return savers_[static_cast<std::size_t>(version)];
}

std::shared_ptr<IGameLoader> ConvertibleSaveManager::GetLoader(int version) const {
  if (version < 0 || static_cast<std::size_t>(version) >= loaders_.size()) return nullptr;
  return loaders_[static_cast<std::size_t>(version)];
}

// --- Save -----------------------------------------------------------------------------

void ConvertibleSaveManager::HoldWrites(std::string reason) {
  holdReason_ = reason.empty() ? std::string("writes are held") : std::move(reason);
}

bool ConvertibleSaveManager::Save() {
  if (WritesHeld()) {
    Log::Warning("The game is not saved: " + holdReason_);
    return false;
  }
  if (savers_.empty()) {
    Log::Error("Game cannot be saved. There is no game saver. Require at least one");
    return false;
  }
  const auto saver = savers_.back();
  const int version = saver->SaveFileVersion();
  const std::string file = SaveFileNames::File(version);
  const std::string recovery = SaveFileNames::Recovery(version);
  const auto settings = SettingsOf(version);

  // The copy is whole or absent, so a later load never adopts a part of it. It is a second
  // name of a file already on the disk, and the file's own synced write below puts it on
  // the disk before anything can depend on it: no folder sync of its own.
  engine::StorageStatus status;
  {
    engine::FileIO::LaterFolderSync later;
    status = SaveFiles::Delete(recovery, settings);
    if (status.Ok()) status = SaveFiles::Copy(file, recovery, settings);
  }
  if (!status.Ok()) {
    Log::Error(status.message + "    while copying " + file + " to " + recovery);
    LogCannotCreateRecovery(status);
  }

  if (!saver->Save(file)) {
    Log::Error("Failed to save game version " + Text(version));
    return false;
  }
  KeepLastGood(version);
  LogIfFailed(SaveFiles::Delete(recovery, settings));
  Log::Info("Succeed in saving game successfully version " + Text(version));
  return true;
}

void ConvertibleSaveManager::SaveAsync(std::function<void()> onComplete) {
  // Save logs a failure and keeps the previous file; the completion has no result to carry.
  static_cast<void>(Save());
  if (onComplete) onComplete();
}

// --- Load -----------------------------------------------------------------------------

bool ConvertibleSaveManager::Load() {
  if (loaders_.empty()) {
    Log::Error("Game cannot be loaded. There is no game loader. Require at least one");
    return false;
  }
  for (const auto& loader : loaders_)
    SaveFiles::RemoveTemporaries(loader->SaveGameSettings());
  const int newest = loaders_.back()->SaveFileVersion();
  RecoverFromCopy(newest);
  AdoptDelivered();
  return LoadVersions(newest);
}

// A recovery copy means the last save did not finish. The file is replaced only by a
// rename of a whole new one, so while it decodes it is at least as new as the copy, which
// then only stands for an older save. The copy stands in for a file that is missing or
// damaged, and only when it decodes whole itself.
void ConvertibleSaveManager::RecoverFromCopy(int newest) {
  const auto& loader = loaders_.back();
  const auto settings = SettingsOf(newest);
  const std::string file = SaveFileNames::File(newest);
  const std::string recovery = SaveFileNames::Recovery(newest);
  if (!SaveFiles::Exists(recovery, settings)) return;

  const bool fileExists = SaveFiles::Exists(file, settings);
  if (fileExists && loader->Verify(file).Ok()) {
    Log::Info("The recovery copy " + recovery + " is not used: " + file + " is whole and at least as new");
    LogIfFailed(SaveFiles::Delete(recovery, settings));
    return;
  }
  if (auto verified = loader->Verify(recovery); !verified.Ok()) {
    Log::Error("The recovery copy " + recovery + " cannot be read and is not used: " + verified.message);
    LogIfFailed(SaveFiles::Delete(recovery, settings));
    return;
  }
  // Should the file not go aside, the copy replaces it all the same: the player's save
  // matters more than a look at the damage.
  if (fileExists && !KeepAside(file, settings)) Log::Error("The unreadable " + file + " is replaced by " + recovery);
  if (auto status = SaveFiles::Copy(recovery, file, settings); !status.Ok()) {
    Log::Error(status.message);
    LogCannotLoadData(status);
    return;
  }
  Log::Info("Restored " + file + " from " + recovery);
}

// A delivered file replaces "Save0" only after it decoded whole; the file it replaces
// stays as the backup until the load has gone through.
void ConvertibleSaveManager::AdoptDelivered() {
  auto loader = GetLoader(0);
  if (!loader) return;
  const auto settings = loader->SaveGameSettings();
  const std::string delivered(SaveFileNames::Delivered);
  if (!SaveFiles::Exists(delivered, settings)) return;
  Log::Info("server SaveGame: " + delivered + " detected. try use loader version 0");

  if (auto verified = loader->Verify(delivered); !verified.Ok()) {
    Log::Error("The delivered save " + delivered + " cannot be read and is not used: " + verified.message);
    // A file that cannot go aside (logged there) stays unused, and each load checks it again.
    if (KeepAside(delivered, settings)) LogIfFailed(SaveFiles::Delete(delivered, settings));
    return;
  }

  const int newest = loaders_.back()->SaveFileVersion();
  const auto newestSettings = SettingsOf(newest);
  const std::string file = SaveFileNames::File(newest);
  const std::string backup = SaveFileNames::Backup(file);
  auto status = SaveFiles::Delete(backup, newestSettings);
  if (status.Ok()) status = SaveFiles::Copy(file, backup, newestSettings);
  // One rename: "Save0" is the old file or the delivered one at every instant.
  if (status.Ok()) status = SaveFiles::Move(delivered, SaveFileNames::File(0), settings);
  if (!status.Ok()) {
    Log::Error(status.message);
    LogCannotLoadData(status);
  }
}

bool ConvertibleSaveManager::LoadVersions(int newest) {
  const std::size_t count = loaders_.size();
  // Each version's last good copy is tried once, so a disk that damages what it is given
  // cannot keep the load going round.
  std::vector<bool> lastGoodTried(count, false);
  for (;;) {
    std::size_t first = count;
    for (std::size_t i = 0; i < count; ++i) {
      const auto& loader = loaders_[i];
      if (SaveFiles::Exists(SaveFileNames::File(loader->SaveFileVersion()), loader->SaveGameSettings())) {
        first = i;
        break;
      }
    }

    if (first == count) {
      // No file: the newest loader starts from a fresh root.
      if (loaders_.back()->Load(SaveFileNames::File(newest))) {
        Log::Info("Create save game version " + Text(newest));
        Finish(newest);
        return true;
      }
      Log::Error("Failed to create save game version " + Text(newest));
      Restore(newest);
      return false;
    }

    bool rescan = false;
    for (std::size_t j = first; j < count && !rescan; ++j) {
      const auto& loader = loaders_[j];
      const int version = loader->SaveFileVersion();
      const std::string file = SaveFileNames::File(version);
      const auto settings = loader->SaveGameSettings();

      if (!loader->Load(file)) {
        // A file that does not decode would fail every start. A copy goes aside for a look,
        // then the file is replaced in one step by its last good copy or the backup, or
        // else removed, and the load goes on with what is left (an older version, or a
        // fresh save). A start cut off on the way finds the file as it was.
        if (SaveFiles::Exists(file, settings) && !loader->Verify(file).Ok()) {
          if (!KeepAside(file, settings)) {
            Log::Error("Failed to load from save version " + Text(version));
            Restore(newest);
            return false;
          }
          rescan = true;
          if (!lastGoodTried[j]) {
            lastGoodTried[j] = true;
            if (StandInLastGood(*loader)) continue;
          }
          if (Restore(newest) && version == newest) continue;
          if (auto status = SaveFiles::Delete(file, settings); !status.Ok()) {
            Log::Error(status.message);
            Log::Error("Failed to load from save version " + Text(version));
            return false;
          }
          continue;
        }
        Log::Error("Failed to load from save version " + Text(version));
        Restore(newest);
        return false;
      }

      if (j + 1 < savers_.size() && WritesHeld()) {
        Log::Warning("Save version " + Text(version) + " is loaded without converting it: " + holdReason_);
        break;
      }
      if (j + 1 < savers_.size()) {
        const auto& saver = savers_[j + 1];
        const int next = saver->SaveFileVersion();
        if (!saver->Save(SaveFileNames::File(next))) {
          Log::Error("Failed to update save from save version " + Text(version) + " to " + Text(next));
          Restore(newest);
          return false;
        }
        Log::Info("Convert save from " + Text(version) + " to " + Text(next));
        LogIfFailed(SaveFiles::Delete(file, settings));
        LogIfFailed(SaveFiles::Delete(SaveFileNames::LastGood(version), settings));
      }
    }
    if (!rescan) {
      Finish(newest);
      return true;
    }
  }
}

// Kept as a copy of its own, not a second name of the file: damage done to the file in
// place must not reach its stand-in.
void ConvertibleSaveManager::KeepLastGood(int version) {
  const auto settings = SettingsOf(version);
  const std::string file = SaveFileNames::File(version);
  const std::string lastGood = SaveFileNames::LastGood(version);
  if (auto status = SaveFiles::Duplicate(file, lastGood, settings); !status.Ok()) {
    Log::Error("Cannot keep the last good copy " + lastGood + ", the one before stays: " + status.message);
  }
}

// The last good copy replaces the unreadable file, when it decodes whole itself. A copy of
// its own again, so that the copy outlives damage to the file.
bool ConvertibleSaveManager::StandInLastGood(IGameLoader& loader) {
  const int version = loader.SaveFileVersion();
  const auto settings = loader.SaveGameSettings();
  const std::string file = SaveFileNames::File(version);
  const std::string lastGood = SaveFileNames::LastGood(version);
  if (!SaveFiles::Exists(lastGood, settings)) return false;
  if (auto verified = loader.Verify(lastGood); !verified.Ok()) {
    Log::Error("The last good copy " + lastGood + " cannot be read either: " + verified.message);
    return false;
  }
  if (auto status = SaveFiles::Duplicate(lastGood, file, settings); !status.Ok()) {
    Log::Error("Cannot put the last good copy " + lastGood + " in place: " + status.message);
    LogCannotLoadData(status);
    return false;
  }
  Log::Warning(file + " failed its check; the last good copy " + lastGood + " is loaded in its place");
  return true;
}

// A copy, so that the file stays in place until something replaces it in one step.
bool ConvertibleSaveManager::KeepAside(const std::string& file, const engine::SaveFileSettings& settings) {
  const std::string aside = SaveFileNames::KeptAside(file, settings);
  if (auto status = SaveFiles::Copy(file, aside, settings); !status.Ok()) {
    Log::Error("Cannot keep the unreadable file " + file + " aside: " + status.message);
    return false;
  }
  Log::Error("The unreadable file " + file + " is kept as " + aside);
  return true;
}

bool ConvertibleSaveManager::Restore(int newest) {
  const auto settings = SettingsOf(newest);
  const std::string file = SaveFileNames::File(newest);
  const std::string backup = SaveFileNames::Backup(file);
  bool restored = false;
  if (SaveFiles::Exists(backup, settings)) {
    // The rename replaces the file in one step.
    auto status = SaveFiles::Move(backup, file, settings);
    restored = status.Ok();
    if (!restored) Log::Error(status.message);
  }
  LogIfFailed(SaveFiles::Delete(backup, settings));
  return restored;
}

void ConvertibleSaveManager::Finish(int newest) {
  const auto settings = SettingsOf(newest);
  const std::string file = SaveFileNames::File(newest);
  LogIfFailed(SaveFiles::Delete(SaveFileNames::Recovery(newest), settings));
  LogIfFailed(SaveFiles::Delete(SaveFileNames::Backup(file), settings));
}

engine::Task<void> ConvertibleSaveManager::LoadAsync(std::function<void()> onComplete) {
  if (!engine::FrameScheduler::TryCurrent()) {
    // Load logs a failure and leaves what it could read; the completion has no result to carry.
    static_cast<void>(Load());
    if (onComplete) onComplete();
    return engine::Task<void>::CompletedTask();
  }
  auto routine = RunLoadLater(this, alive_, std::move(onComplete));
  return host_ ? host_->Start(std::move(routine)) : routine;
}

engine::Task<void> ConvertibleSaveManager::RunLoadLater(ConvertibleSaveManager* manager, std::weak_ptr<bool> alive,
                                                        std::function<void()> onComplete) {
  auto wait = engine::NextFrame();
  co_await wait;
  if (alive.expired()) co_return;
  try {
    static_cast<void>(manager->Load()); // logged there, as in LoadAsync
  } catch (const std::exception& error) {
    Log::Error(std::string("Load failed: ") + error.what());
  }
  if (onComplete) onComplete();
}

// --- Raw text and delivered files -------------------------------------------------------

std::string ConvertibleSaveManager::GetRawFileContent() {
  for (const auto& loader : loaders_) {
    const std::string file = SaveFileNames::File(loader->SaveFileVersion());
    if (SaveFiles::Exists(file, loader->SaveGameSettings())) return loader->GetRawFileText(file);
  }
  return {};
}

void ConvertibleSaveManager::ParseRootToSaveFile(const ISaveRoot& root, int version) {
  if (!GetLoader(version)) {
    Log::Error("gameLoader " + Text(version) + " not exist. Cannot parse raw string into save file");
    return;
  }
  auto saver = GetSaver(version);
  if (!saver) {
    Log::Error("gameSaver " + Text(version) + " not exist. Cannot save file");
    return;
  }
  if (!saver->Save(root, SaveFileNames::DeliveredFor(version))) {
    Log::Error("failed to save rootSave with " + Text(version) + ". ");
  }
}

} // namespace framework
