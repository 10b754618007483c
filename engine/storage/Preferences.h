#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Key-value preferences: ints, floats and texts by key, kept in memory and written by
// Save to one JSON file in the data folder, atomically. A value read as another type than
// it was stored answers the default. The file is read at the first access (again after
// the data folder changed); a malformed file is logged and counts as empty, and the next
// Save writes a good one over it. Main thread only.
class Preferences {
public:
  static constexpr std::string_view FileName = "preferences.json";

  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes every value; false (logged) when the file could not be written, in which case
  // the values stay in memory and the old file stays as it was.
  [[nodiscard]] static bool Save();

  // Forgets the values in memory; the next access reads the file again.
  static void Reload();

  static std::filesystem::path FilePath();
};

} // namespace engine
