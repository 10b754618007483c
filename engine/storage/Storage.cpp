/*
 * Finds the user data folder and the save password, turns errno values into statuses, and lets a
 * hook fail a file step before it runs. The folder and the hook sit in one state that the static
 * methods share without a lock, so set both before other threads use storage. EnsureDataDir and
 * SavePassword both go through DataDir, so a later SetDataDir changes where they look.
 */
#include "engine/storage/Storage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Kept in the build, like any other shipped default; a setting overrides it.
constexpr std::string_view kShippedSavePassword = "57BE9D3BFD4FCA18BF852CB581A74327";

struct StorageState {
  fs::path dataDir;
  Storage::FileStepHook hook;
};

// Built at the first call, so static initialisers elsewhere can use Storage whatever order they
// run in.
StorageState& State() {
  static StorageState state;
  return state;
}

} // namespace

// Error 0 gives a success with an empty message. Kinds merge several errors, so the errno is kept
// in code: ENOTDIR, say, becomes NotFound but can still be told from ENOENT.
StorageStatus StorageStatus::FromErrno(int error, std::string_view operation, const fs::path& path) {
  StorageStatus status;
  switch (error) {
  case 0: return status;
  case ENOSPC:
  case EDQUOT: status.kind = StorageErrorKind::DiskFull; break;
  case ENOENT:
  case ENOTDIR: status.kind = StorageErrorKind::NotFound; break;
  default: status.kind = StorageErrorKind::Io; break;
  }
  status.code = error;
  status.message = std::string(operation) + " " + path.string() + ": " + std::strerror(error);
  return status;
}

StorageStatus StorageStatus::Failure(StorageErrorKind kind, std::string message) {
  StorageStatus status;
  status.kind = kind;
  status.message = std::move(message);
  return status;
}

std::string_view FileStepName(FileStep step) {
  switch (step) {
  case FileStep::Open: return "open";
  case FileStep::Write: return "write";
  case FileStep::Sync: return "sync";
  case FileStep::Rename: return "rename";
  case FileStep::SyncFolder: return "sync folder";
  case FileStep::Remove: return "remove";
  case FileStep::Read: return "read";
  case FileStep::MakeFolder: return "make folder";
  }
  return "step";
}

// An empty path goes back to the platform default.
void Storage::SetDataDir(fs::path dir) { State().dataDir = std::move(dir); }

fs::path Storage::DataDir() {
  const auto& dir = State().dataDir;
  return dir.empty() ? DefaultDataDir() : dir;
}

fs::path Storage::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "kelvra";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/kelvra";
  return fs::path("kelvra-data");
}

StorageStatus Storage::EnsureDataDir() {
  const fs::path dir = DataDir();
  // With an error_code a failed check does not throw; its error can be dropped because
  // create_directories sets ec afresh.
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return StorageStatus::Success();
  // The hook is asked only when the folder has to be made, so an existing folder succeeds even
  // under a hook that fails this step.
  if (int injected = BeforeFileStep(FileStep::MakeFolder, dir)) {
    return StorageStatus::FromErrno(injected, "make folder", dir);
  }
  fs::create_directories(dir, ec);
  if (ec) return StorageStatus::FromErrno(ec.value(), "make folder", dir);
  return StorageStatus::Success();
}

std::string_view Storage::ShippedSavePassword() { return kShippedSavePassword; }

// Looks the sources up again at each call, so a changed variable or settings file counts from the
// next call on. An empty variable is treated as unset and falls through to the file.
std::string Storage::SavePassword() {
  if (const char* env = std::getenv(std::string(PasswordVariable).c_str()); env && *env) return env;

  const fs::path settingsPath = DataDir() / SettingsFileName;
  std::ifstream in(settingsPath, std::ios::binary);
  if (in) {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Parsed without exceptions: a parse error's text would quote the file, password included.
    auto settings = nlohmann::json::parse(text, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
      Log::Warning("The settings file " + settingsPath.string() + " is not a JSON object; its settings are ignored");
    } else if (auto it = settings.find(PasswordSetting); it != settings.end()) {
      if (it->is_string() && !it->get_ref<const std::string&>().empty()) return it->get<std::string>();
      Log::Warning("The setting " + std::string(PasswordSetting) + " must be a non-empty text; the default is used");
    }
  }
  return std::string(kShippedSavePassword);
}

void Storage::SetFileStepHook(FileStepHook hook) { State().hook = std::move(hook); }

// Zero lets the step go ahead, which is also the answer when no hook is set.
int Storage::BeforeFileStep(FileStep step, const fs::path& path) {
  auto& hook = State().hook;
  return hook ? hook(step, path) : 0;
}

} // namespace engine
