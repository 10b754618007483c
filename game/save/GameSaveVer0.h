/*
 * Ties the version 0 format together: a saver and a loader, each registering one player strategy
 * in its constructor. Both use the same file settings and report the same version number, and
 * these must stay in step for a written file to be read back. The strategies hold no state of
 * their own; they move data between the root and the models they are given.
 */
#pragma once

#include "engine/storage/SaveFiles.h"
#include "framework/save/BaseGameLoader.h"
#include "framework/save/BaseGameSaver.h"
#include "game/save/SaveRootVer0.h"

namespace game {

class GameModels;

// Version 0 files: JSON, sealed with the save password (a setting whose shipped default is
// the build's fixed text).
class SaveSettingsVer0 {
public:
  static engine::SaveFileSettings SaveGameSettings();
};

class PlayerSaverVer0 : public framework::ISaveStrategy<SaveRootVer0, GameModels> {
public:
  void Save(int version, SaveRootVer0& root, GameModels& context) override;
};

class PlayerLoaderVer0 : public framework::ILoadStrategy<SaveRootVer0, GameModels> {
public:
  void Load(int version, SaveRootVer0& root, GameModels& context, bool firstLoad) override;
};

class GameSaverVer0 : public framework::BaseGameSaver<SaveRootVer0, GameModels> {
public:
  explicit GameSaverVer0(GameModels& context);
  int SaveFileVersion() const override { return 0; }
  engine::SaveFileSettings SaveGameSettings() const override { return SaveSettingsVer0::SaveGameSettings(); }
};

class GameLoaderVer0 : public framework::BaseGameLoader<SaveRootVer0, GameModels> {
public:
  explicit GameLoaderVer0(GameModels& context);
  int SaveFileVersion() const override { return 0; }
  engine::SaveFileSettings SaveGameSettings() const override { return SaveSettingsVer0::SaveGameSettings(); }
  // Adds nothing of its own: the base loader does the parsing, and useLoadStrategy is passed
  // through unchanged.
  [[nodiscard]] bool LoadFromRaw(std::string_view rawText, std::unique_ptr<framework::ISaveRoot>& root,
                                 bool useLoadStrategy) override {
    return LoadRootFromRaw(rawText, root, useLoadStrategy);
  }
};

} // namespace game
