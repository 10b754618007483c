/*
 * Turns JSON records into save files and back. A write serialises the record, seals it if the
 * settings ask for encryption, and replaces the file atomically; a load reads, decodes and parses
 * in the reverse order. Operations on a named file first pass the name through PathOf, which
 * confines it to one folder. Nothing is remembered here between calls: folder, encryption and
 * password come from the settings, with Storage filling in what they leave out.
 */
#include "engine/storage/SaveFiles.h"

#include <system_error>

#include "engine/storage/FileIO.h"
#include "engine/storage/SaveCipher.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

StorageStatus BadName(std::string_view name) {
  return StorageStatus::Failure(StorageErrorKind::Io, "not a save file name: \"" + std::string(name) + "\"");
}

std::string PasswordOf(const SaveFileSettings& settings) {
  return settings.password ? *settings.password : Storage::SavePassword();
}

StorageStatus MakeFolder(const fs::path& folder) {
  std::error_code ec;
  // An error in this check also reads as "not a directory", so the creation below gets to report
  // it.
  if (fs::is_directory(folder, ec)) return StorageStatus::Success();
  // A non-zero answer is an errno value and is reported as if creating the folder had failed. The
  // hook is consulted only when the folder is not already there.
  if (int injected = Storage::BeforeFileStep(FileStep::MakeFolder, folder)) {
    return StorageStatus::FromErrno(injected, "make folder", folder);
  }
  fs::create_directories(folder, ec);
  // Judge by ec, not by the returned bool: false without an error only means that nothing had to
  // be created.
  if (ec) return StorageStatus::FromErrno(ec.value(), "make folder", folder);
  return StorageStatus::Success();
}

} // namespace

fs::path SaveFiles::Folder(const SaveFileSettings& settings) {
  if (!settings.basePath) return Storage::DataDir();
  // A relative base path hangs under the data folder: "slots" becomes DataDir()/slots.
  return settings.basePath->is_absolute() ? *settings.basePath : Storage::DataDir() / *settings.basePath;
}

std::optional<fs::path> SaveFiles::PathOf(std::string_view name, const SaveFileSettings& settings) {
  // A name must be a single path component: "slot1.json" passes, "../slot1.json" does not. A NUL
  // is refused because system calls would end the path there, so "a\0b" would reach the file "a".
  // Temporary names stay reserved for FileIO.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos ||
      FileIO::IsTemporaryName(name)) {
    return std::nullopt;
  }
  return Folder(settings) / fs::path(std::string(name));
}

bool SaveFiles::Exists(std::string_view name, const SaveFileSettings& settings) {
  auto path = PathOf(name, settings);
  // A refused name answers false, just like a missing file.
  return path && FileIO::Exists(*path);
}

StorageStatus SaveFiles::Delete(std::string_view name, const SaveFileSettings& settings) {
  auto path = PathOf(name, settings);
  return path ? FileIO::Remove(*path) : BadName(name);
}

StorageStatus SaveFiles::Copy(std::string_view from, std::string_view to, const SaveFileSettings& settings) {
  auto source = PathOf(from, settings);
  auto target = PathOf(to, settings);
  // Both names are checked before any file is touched; when both are bad, the error names the
  // source.
  if (!source) return BadName(from);
  if (!target) return BadName(to);
  return FileIO::CopyAtomic(*source, *target);
}

StorageStatus SaveFiles::Duplicate(std::string_view from, std::string_view to, const SaveFileSettings& settings) {
  auto source = PathOf(from, settings);
  auto target = PathOf(to, settings);
  if (!source) return BadName(from);
  if (!target) return BadName(to);
  return FileIO::DuplicateAtomic(*source, *target);
}

StorageStatus SaveFiles::Move(std::string_view from, std::string_view to, const SaveFileSettings& settings) {
  auto source = PathOf(from, settings);
  auto target = PathOf(to, settings);
  if (!source) return BadName(from);
  if (!target) return BadName(to);
  return FileIO::Move(*source, *target);
}

std::vector<std::string> SaveFiles::List(const SaveFileSettings& settings) { return FileIO::List(Folder(settings)); }

void SaveFiles::RemoveTemporaries(const SaveFileSettings& settings) { FileIO::RemoveTemporaries(Folder(settings)); }

StorageStatus SaveFiles::Encode(const nlohmann::ordered_json& record, const SaveFileSettings& settings,
                                std::string& bytes) {
  std::string text;
  try {
    // dump throws on a string that is not valid UTF-8, so such a record fails before bytes is
    // changed.
    text = record.dump();
  } catch (const nlohmann::json::exception&) {
    return StorageStatus::Failure(StorageErrorKind::Io, "the record holds text that is not UTF-8");
  }
  if (!settings.encrypt) {
    bytes = std::move(text);
    return StorageStatus::Success();
  }
  // Seal assigns its output only at the end, so bytes keeps its old content on failure here too.
  return SaveCipher::Seal(text, PasswordOf(settings), bytes);
}

StorageStatus SaveFiles::Save(std::string_view name, const nlohmann::ordered_json& record,
                              const SaveFileSettings& settings) {
  auto path = PathOf(name, settings);
  if (!path) return BadName(name);
  std::string bytes;
  // Encoding comes before any disk work: a record that cannot be encoded creates no folder and
  // leaves an existing save alone.
  if (auto status = Encode(record, settings, bytes); !status.Ok()) return status;
  if (auto status = MakeFolder(path->parent_path()); !status.Ok()) return status;
  return FileIO::WriteAtomic(*path, bytes);
}

StorageStatus SaveFiles::Decode(std::string_view bytes, const SaveFileSettings& settings, std::string& text) {
  // The setting must match how the file was written. With encryption off, a sealed file passes
  // through here as raw bytes and fails only in ParseJson; with it on, plain JSON is refused by
  // Open for lacking the header.
  if (!settings.encrypt) {
    text.assign(bytes);
    return StorageStatus::Success();
  }
  return SaveCipher::Open(bytes, PasswordOf(settings), text);
}

StorageStatus SaveFiles::ParseJson(std::string_view text, nlohmann::ordered_json& out) {
  try {
    // A throwing parse never reaches the assignment, so out keeps its previous value.
    out = nlohmann::ordered_json::parse(text);
    return StorageStatus::Success();
  } catch (const nlohmann::json::parse_error& error) {
    // The library's own message quotes the text; only the position goes out.
    return StorageStatus::Failure(StorageErrorKind::Corrupt, "the text (" + SaveCipher::Fingerprint(text) +
                                                                 ") is not valid JSON at byte " +
                                                                 std::to_string(error.byte));
  } catch (const nlohmann::json::exception&) {
    // Reached by errors that carry no byte position, such as the number 1e999, which is valid
    // syntax but too large for a double.
    return StorageStatus::Failure(StorageErrorKind::Corrupt,
                                  "the text (" + SaveCipher::Fingerprint(text) + ") is not valid JSON");
  }
}

StorageStatus SaveFiles::LoadText(std::string_view name, std::string& out, const SaveFileSettings& settings) {
  auto path = PathOf(name, settings);
  if (!path) return BadName(name);
  std::string bytes;
  if (auto status = FileIO::ReadAll(*path, bytes); !status.Ok()) return status;
  auto status = Decode(bytes, settings, out);
  // Decode sees only bytes, so the file's name is added here.
  if (!status.Ok()) status.message = std::string(name) + ": " + status.message;
  return status;
}

StorageStatus SaveFiles::Load(std::string_view name, nlohmann::ordered_json& out, const SaveFileSettings& settings) {
  std::string text;
  if (auto status = LoadText(name, text, settings); !status.Ok()) return status;
  // A LoadText failure has already returned, so the name is never put in front twice.
  auto status = ParseJson(text, out);
  if (!status.Ok()) status.message = std::string(name) + ": " + status.message;
  return status;
}

} // namespace engine
