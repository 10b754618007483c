/*
 * Keeps one process-wide JSON object of typed preferences and mirrors it to a file. Getters,
 * stored values, deletions and Save reach that object through Values(), which reads the file when
 * nothing is loaded or the path has changed, so callers need no load step. Changes stay in memory
 * until Save, and the shared state has no lock.
 */
#include "engine/storage/Preferences.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct PreferencesState {
  std::optional<fs::path> loadedFrom; // the file the values came from; none until the first access
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  // The bytes this run read from or wrote to that file, when it knows them.
  std::optional<std::string> onDisk;
};

// Built at the first call, so code running during another file's static initialisation finds it
// ready.
PreferencesState& State() {
  static PreferencesState state;
  return state;
}

// onDisk is filled only when the text parsed to an object. After any other outcome it stays empty,
// so Save cannot mistake the file for current and skip the write.
nlohmann::ordered_json ReadFile(const fs::path& path, std::optional<std::string>& onDisk) {
  onDisk.reset();
  if (!FileIO::Exists(path)) return nlohmann::ordered_json::object();
  std::string text;
  if (auto status = FileIO::ReadAll(path, text); !status.Ok()) {
    Log::Error("Cannot read the preferences (" + status.message + "); starting with none");
    return nlohmann::ordered_json::object();
  }
  // With exceptions turned off, a syntax error comes back as a discarded value. Text such as [1,
  // 2] parses well but is refused too, since keys need an object.
  auto values = nlohmann::ordered_json::parse(text, nullptr, false);
  if (values.is_discarded() || !values.is_object()) {
    Log::Error("The preferences file " + path.string() + " is malformed; starting with none");
    return nlohmann::ordered_json::object();
  }
  onDisk = std::move(text);
  return values;
}

nlohmann::ordered_json& Values() {
  auto& state = State();
  const fs::path path = Preferences::FilePath();
  if (!state.loadedFrom || *state.loadedFrom != path) {
    // This replaces the whole object, unsaved changes included, so call Save before the data
    // folder changes.
    state.values = ReadFile(path, state.onDisk);
    state.loadedFrom = path;
  }
  return state.values;
}

// The pointer leads into the shared object. An ordered_json object stores its members in a vector,
// so adding or erasing any key can invalidate it; use it before the next change.
const nlohmann::ordered_json* Find(std::string_view key) {
  auto& values = Values();
  auto it = values.find(std::string(key));
  return it == values.end() ? nullptr : &*it;
}

} // namespace

fs::path Preferences::FilePath() { return Storage::DataDir() / FileName; }

void Preferences::SetInt(std::string_view key, int value) { Values()[std::string(key)] = value; }

int Preferences::GetInt(std::string_view key, int defaultValue) {
  const auto* value = Find(key);
  if (!value || !value->is_number_integer()) return defaultValue;
  // The parser keeps non-negative numbers unsigned.
  if (value->is_number_unsigned()) {
    // Compared while still unsigned: 4294967295 gives the default instead of wrapping to -1.
    const auto number = value->get<std::uint64_t>();
    return number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(number)
                                                                                 : defaultValue;
  }
  // Negative numbers come here, and so does any value SetInt stored in this run, as an int is kept
  // signed.
  const auto number = value->get<std::int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return defaultValue;
  return static_cast<int>(number);
}

void Preferences::SetFloat(std::string_view key, float value) {
  // JSON has no infinity or NaN; such a value is kept out rather than written as null.
  if (!std::isfinite(value)) {
    Log::Warning("Preference " + std::string(key) + " is not a finite number; not stored");
    return;
  }
  // A double holds every float exactly, so GetFloat gets the same value back: 0.1f is kept as
  // about 0.10000000149.
  Values()[std::string(key)] = static_cast<double>(value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
  const auto* value = Find(key);
  // An integer 2 in the file gives the default. SetFloat's 2.0f is written as 2.0, so it still
  // reads as a float.
  if (!value || !value->is_number_float()) return defaultValue;
  const double number = value->get<double>();
  // A hand-edited 1e300 fits a double but not a float, and converting it would be undefined.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return defaultValue;
  return static_cast<float>(number);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Values()[std::string(key)] = std::string(value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
  const auto* value = Find(key);
  if (!value || !value->is_string()) return std::string(defaultValue);
  return value->get<std::string>();
}

// True for a value of any type, so a typed getter can still answer its default.
bool Preferences::HasKey(std::string_view key) { return Find(key) != nullptr; }

void Preferences::DeleteKey(std::string_view key) { Values().erase(std::string(key)); }

// Going through Values() marks the file as loaded; otherwise the next access would bring the old
// values back.
void Preferences::DeleteAll() { Values() = nlohmann::ordered_json::object(); }

bool Preferences::Save() {
  const auto& values = Values();
  std::string text;
  try {
    text = values.dump(2);
  } catch (const nlohmann::json::exception&) {
    Log::Error("Cannot save the preferences: a text value is not UTF-8");
    return false;
  }
  if (auto status = Storage::EnsureDataDir(); !status.Ok()) {
    Log::Error("Cannot save the preferences: " + status.message);
    return false;
  }
  // A synced write costs the disk a flush: none when the file already holds these bytes.
  const fs::path path = FilePath();
  auto& state = State();
  std::error_code ec;
  // The size check catches a file deleted or cut short since the last read or write; a missing one
  // sets ec and is written again.
  if (state.onDisk && *state.onDisk == text && fs::file_size(path, ec) == text.size() && !ec) return true;
  if (auto status = FileIO::WriteAtomic(path, text); !status.Ok()) {
    // Forgetting the bytes makes the next Save write, even if the values have returned to what was
    // there before.
    state.onDisk.reset();
    Log::Error("Cannot save the preferences: " + status.message);
    return false;
  }
  state.onDisk = std::move(text);
  return true;
}

void Preferences::Reload() {
  State().loadedFrom.reset();
  State().onDisk.reset();
  State().values = nlohmann::ordered_json::object();
}

} // namespace engine
