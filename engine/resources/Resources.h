#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace engine {

// The shipped resources, read by path relative to one root folder. Every path that
// comes from data goes through ResolvePath, so nothing outside the root is ever
// opened. A path may leave out its extension, as the game's data does ("Levels/Level1"
// finds "Levels/Level1.lua"): the exact name is tried first, then the name with each of
// DefaultExtensions in order.
//
// A missing resource answers nothing without a log line (callers have their own texts);
// a rejected path, an unreadable file and unparsable JSON are logged as errors.
// Main thread only.
class Resources {
public:
  static constexpr std::string_view DefaultExtensions[] = {".json", ".lua", ".txt"};

  // "assets" in the source tree named by KELVRA_SOURCE_DIR, else "./assets".
  static std::filesystem::path DefaultRoot();
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  // The file for `relative` under the root, whether or not it exists; nothing (logged)
  // for an empty, absolute or NUL-holding path, one with a backslash or a ".." part,
  // or one whose real location (symbolic links followed) lies outside the root.
  static std::optional<std::filesystem::path> ResolvePath(std::string_view relative);

  // The name under which `path` exists (a mounted text or a file), with the extension
  // that was found: "Levels/Level1" may give "Levels/Level1.lua". Nothing when absent.
  static std::optional<std::string> Locate(std::string_view path);
  static bool Exists(std::string_view path) { return Locate(path).has_value(); }

  static std::optional<std::string> LoadText(std::string_view path);
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
  static std::optional<nlohmann::json> LoadJson(std::string_view path);
  // Keeps the members in file order.
  static std::optional<nlohmann::ordered_json> LoadOrderedJson(std::string_view path);

  // The same loads, finished at the next frame's scheduler step (never inside the
  // call); a cancelled token ends the task as cancelled. Without a frame scheduler
  // they answer at once.
  static Task<std::optional<std::string>> LoadTextAsync(std::string path, CancellationToken token = {});
  static Task<std::optional<std::vector<std::uint8_t>>> LoadBytesAsync(std::string path, CancellationToken token = {});
  static Task<std::optional<nlohmann::json>> LoadJsonAsync(std::string path, CancellationToken token = {});
  static Task<std::optional<nlohmann::ordered_json>> LoadOrderedJsonAsync(std::string path,
                                                                          CancellationToken token = {});

  // An in-memory text that hides any file of the same name (test fixtures, generated
  // data). The path is checked like any other; false when it is rejected.
  static bool Mount(std::string_view path, std::string text);
  static bool Unmount(std::string_view path);
  static void UnmountAll();

  // Back to the default root with nothing mounted.
  static void Reset();
};

} // namespace engine
