#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "framework/save/IGameLoader.h"
#include "framework/save/IGameSaver.h"
#include "framework/save/ISaveRoot.h"

namespace framework {

// Save and load of the versioned save file through registered savers and loaders.
class ISaveManager {
public:
  virtual ~ISaveManager() = default;

  virtual void SetDisableAsync(bool disable) = 0;
  virtual bool DisableAsync() const = 0;
  // True when a "-Recovery" file is in the save folder: the last save did not finish.
  virtual bool NeedRecoverFromCorruptedSave() const = 0;
  // One saver and one loader of the same version.
  virtual void AddSaveLoadStrategy(std::shared_ptr<IGameSaver> saver, std::shared_ptr<IGameLoader> loader) = 0;
  // Writes the newest version; false when it failed (the previous file is kept).
  [[nodiscard]] virtual bool Save() = 0;
  virtual void SaveAsync(std::function<void()> onComplete) = 0;
  // Reads the oldest version on disk and converts it up to the newest; false when it failed.
  [[nodiscard]] virtual bool Load() = 0;
  // The load at the next frame, then `onComplete`; both on the frame loop.
  virtual engine::Task<void> LoadAsync(std::function<void()> onComplete) = 0;
  // Null when the version is negative or not registered.
  virtual std::shared_ptr<IGameSaver> GetSaver(int version) const = 0;
  virtual std::shared_ptr<IGameLoader> GetLoader(int version) const = 0;
  // The decrypted text of the oldest version file on disk, empty when there is none.
  // Clear text: never log or send it.
  virtual std::string GetRawFileContent() = 0;
  // Writes the root as the delivered file "Save" + version + "-new", which the next Load adopts.
  virtual void ParseRootToSaveFile(const ISaveRoot& root, int version) = 0;
};

} // namespace framework
