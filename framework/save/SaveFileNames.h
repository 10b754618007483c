#pragma once

#include <string>
#include <string_view>

#include "engine/storage/SaveFiles.h"
#include "engine/storage/Storage.h"

namespace framework {

// The names of the save-file protocol and the log texts its steps share.
struct SaveFileNames {
  static constexpr std::string_view Prefix = "Save";
  static constexpr std::string_view RecoverySuffix = "-Recovery";
  static constexpr std::string_view BackupSuffix = "-backup";
  static constexpr std::string_view DeliveredSuffix = "-new";
  // Only version 0 is ever delivered from outside.
  static constexpr std::string_view Delivered = "Save0-new";
  static constexpr std::string_view UnreadableSuffix = "-unreadable-";
  // A copy of the file as the last successful save wrote it, kept beside it; it stands in
  // for the file when the file fails its check at load.
  static constexpr std::string_view LastGoodSuffix = "-lastgood";

  // "Save" + version.
  static std::string File(int version);
  static std::string Recovery(int version) { return File(version) + std::string(RecoverySuffix); }
  static std::string LastGood(int version) { return File(version) + std::string(LastGoodSuffix); }
  static std::string Backup(std::string_view file) { return std::string(file) + std::string(BackupSuffix); }
  static std::string DeliveredFor(int version) { return File(version) + std::string(DeliveredSuffix); }
  // A name beside `file` for keeping an unreadable copy: file + "-unreadable-" + UTC time,
  // with a counter when that name is taken.
  static std::string KeptAside(std::string_view file, const engine::SaveFileSettings& settings);
};

// The two texts that follow a failed load: full disk, or anything else.
void LogCannotLoadData(const engine::StorageStatus& status);
// The same pair for the recovery copy of a save.
void LogCannotCreateRecovery(const engine::StorageStatus& status);

} // namespace framework
