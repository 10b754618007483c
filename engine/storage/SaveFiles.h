#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/Storage.h"

namespace engine {

enum class SaveFormatter { Json };

// How one kind of save file is written. Unset fields take the library's defaults.
struct SaveFileSettings {
  SaveFormatter formatter = SaveFormatter::Json;
  bool encrypt = false;
  // Unset: Storage::SavePassword().
  std::optional<std::string> password;
  // The save folder; unset: the data folder. A relative path lies under the data folder.
  std::optional<std::filesystem::path> basePath;
};

// The save-file library: files by name relative to the save folder, records as JSON,
// optionally sealed with the password (SaveCipher). Every write is atomic (FileIO), so a
// file is always either its old or its new whole self. Names are plain file names: a
// path separator, "..", or the name of an in-progress temporary is refused.
//
// Nothing here logs a file's text: failures are statuses whose messages name the file
// and, for undecodable text, its length and a hash.
class SaveFiles {
public:
  static std::filesystem::path Folder(const SaveFileSettings& settings = {});
  static std::optional<std::filesystem::path> PathOf(std::string_view name, const SaveFileSettings& settings = {});

  static bool Exists(std::string_view name, const SaveFileSettings& settings = {});
  // A missing file is not a failure.
  static StorageStatus Delete(std::string_view name, const SaveFileSettings& settings = {});
  // Copying or moving a missing file does nothing; an existing target is replaced whole.
  static StorageStatus Copy(std::string_view from, std::string_view to, const SaveFileSettings& settings = {});
  static StorageStatus Move(std::string_view from, std::string_view to, const SaveFileSettings& settings = {});
  // A copy that shares nothing with its source (Copy may share the bytes on disk), for a
  // copy that must outlive damage done to the source in place.
  static StorageStatus Duplicate(std::string_view from, std::string_view to, const SaveFileSettings& settings = {});
  // The save folder's file names, sorted, without in-progress temporaries.
  static std::vector<std::string> List(const SaveFileSettings& settings = {});
  // Drops what interrupted writes left behind.
  static void RemoveTemporaries(const SaveFileSettings& settings = {});

  // Formats the record, seals it when the settings say so, writes it atomically. The save
  // folder is made when it is missing.
  static StorageStatus Save(std::string_view name, const nlohmann::ordered_json& record,
                            const SaveFileSettings& settings = {});
  // NotFound, Corrupt (tag or JSON), Io; `out` is touched only on success.
  static StorageStatus Load(std::string_view name, nlohmann::ordered_json& out, const SaveFileSettings& settings = {});
  // The file's text, decrypted when the settings say so. Clear text: never log it.
  static StorageStatus LoadText(std::string_view name, std::string& out, const SaveFileSettings& settings = {});

  // The text of a file's bytes under the settings (the tag checked when encrypted).
  static StorageStatus Decode(std::string_view bytes, const SaveFileSettings& settings, std::string& text);
  static StorageStatus Encode(const nlohmann::ordered_json& record, const SaveFileSettings& settings,
                              std::string& bytes);
  // Parses decoded text; a failure names the text by its length and hash only.
  static StorageStatus ParseJson(std::string_view text, nlohmann::ordered_json& out);
};

} // namespace engine
