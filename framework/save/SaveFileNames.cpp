/*
 * Builds the file names of the save protocol from a version number and fixed suffixes, and words
 * the error for a failed storage step. Only KeptAside looks at the disk, to find a name not yet
 * taken; nothing here writes a save file.
 */
#include "framework/save/SaveFileNames.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveFiles.h"

namespace framework {

std::string SaveFileNames::File(int version) { return std::string(Prefix) + std::to_string(version); }

std::string SaveFileNames::KeptAside(std::string_view file, const engine::SaveFileSettings& settings) {
  // "2024-05-03T15:07:00Z" without the separators that some tools dislike in names.
  std::string stamp;
  // The stamp 2024-05-03T15:07:00Z becomes 20240503T150700Z.
  for (char c : engine::Clock::FormatIso8601(engine::Clock::UtcNow())) {
    if (c != '-' && c != ':' && c != '.') stamp.push_back(c);
  }
  const std::string base = std::string(file) + std::string(UnreadableSuffix) + stamp;
  std::string name = base;
  // The counter starts at 2, so further copies with the same stamp end in -2, then -3. The name is
  // only free when checked, not reserved.
  for (int n = 2; engine::SaveFiles::Exists(name, settings); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

void LogCannotLoadData(const engine::StorageStatus& status) {
  engine::Log::Error(status.DiskFull() ? "Cannot load data because of full disk. Please clean up storage!"
                                       : "Cannot load data. Please contact us for support!");
}

void LogCannotCreateRecovery(const engine::StorageStatus& status) {
  engine::Log::Error(status.DiskFull() ? "Cannot create recovery data because of full disk. Please clean up storage!"
                                       : "Cannot create recovery data. Please contact us for support!");
}

} // namespace framework
