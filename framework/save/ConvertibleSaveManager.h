#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/RoutineRunner.h"
#include "framework/save/ISaveManager.h"

namespace framework {

// The save manager: one file per version, "Save" + V, always written at the newest
// version; at load the oldest version on disk is read and converted upward.
//
// Every step keeps a whole save on disk: writes are atomic, a "-Recovery" copy is taken
// before each save, a delivered "Save0-new" is checked in full before it replaces
// anything and the old file stays as the "-backup" until the new one has loaded. Each
// good save also leaves a "-lastgood" copy of its own beside the file. A file that cannot
// be read is kept aside under "-unreadable-"; its last good copy takes its place, and
// without one the load carries on as a first load. Main thread only.
class ConvertibleSaveManager : public ISaveManager {
public:
  // `host` owns the background routines (LoadAsync); without one they run unowned.
  explicit ConvertibleSaveManager(engine::RoutineRunner* host = nullptr);
  ~ConvertibleSaveManager() override;
  ConvertibleSaveManager(const ConvertibleSaveManager&) = delete;
  ConvertibleSaveManager& operator=(const ConvertibleSaveManager&) = delete;

  // From now on nothing the models hold is written: saves are refused and an older version
  // is loaded without being converted (a conversion saves the models), each logged with
  // `reason`. For a run whose models cannot stand for the player's progress (their data did
  // not load), so that the save stays as the last good run left it. The load's own file
  // steps (recovery copy, delivered file, keeping an unreadable file aside) still run: they
  // move whole files.
  void HoldWrites(std::string reason);
  bool WritesHeld() const { return !holdReason_.empty(); }

  void SetDisableAsync(bool disable) override { disableAsync_ = disable; }
  bool DisableAsync() const override { return disableAsync_; }
  bool NeedRecoverFromCorruptedSave() const override;
  void AddSaveLoadStrategy(std::shared_ptr<IGameSaver> saver, std::shared_ptr<IGameLoader> loader) override;
  [[nodiscard]] bool Save() override;
  void SaveAsync(std::function<void()> onComplete) override;
  [[nodiscard]] bool Load() override;
  engine::Task<void> LoadAsync(std::function<void()> onComplete) override;
  std::shared_ptr<IGameSaver> GetSaver(int version) const override;
  std::shared_ptr<IGameLoader> GetLoader(int version) const override;
  std::string GetRawFileContent() override;
  void ParseRootToSaveFile(const ISaveRoot& root, int version) override;

private:
  static engine::Task<void> RunLoadLater(ConvertibleSaveManager* manager, std::weak_ptr<bool> alive,
                                         std::function<void()> onComplete);
  engine::SaveFileSettings SettingsOf(int version) const;
  void RecoverFromCopy(int newest);
  void AdoptDelivered();
  [[nodiscard]] bool LoadVersions(int newest);
  [[nodiscard]] bool KeepAside(const std::string& file, const engine::SaveFileSettings& settings);
  void KeepLastGood(int version);
  [[nodiscard]] bool StandInLastGood(IGameLoader& loader);
  // True when the backup came back over the file. The callers that only clean up ignore it.
  bool Restore(int newest);
  void Finish(int newest);

  engine::RoutineRunner* host_;
  std::vector<std::shared_ptr<IGameLoader>> loaders_;
  std::vector<std::shared_ptr<IGameSaver>> savers_;
  bool disableAsync_ = false;
  std::string holdReason_;
  // Lets a pending LoadAsync see that the manager is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace framework
