#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class StorageErrorKind {
  None,
  NotFound, // the file or its folder is missing
  DiskFull, // no space left, or the quota is used up
  Corrupt,  // the bytes are there but do not decode (integrity tag, JSON, record shape)
  Io,       // any other failure of the file system or the crypto library
};

// The outcome of a storage operation. The message names the operation and the file, never
// a file's content or a password.
struct [[nodiscard]] StorageStatus {
  StorageErrorKind kind = StorageErrorKind::None;
  int code = 0; // errno when the system reported one
  std::string message;

  bool Ok() const { return kind == StorageErrorKind::None; }
  bool DiskFull() const { return kind == StorageErrorKind::DiskFull; }

  static StorageStatus Success() { return {}; }
  static StorageStatus FromErrno(int error, std::string_view operation, const std::filesystem::path& path);
  static StorageStatus Failure(StorageErrorKind kind, std::string message);
};

// The primitive file steps, in the order an atomic write takes them.
enum class FileStep { Open, Write, Sync, Rename, SyncFolder, Remove, Read, MakeFolder };
std::string_view FileStepName(FileStep step);

// The user data folder (preferences, save files) and the storage settings.
class Storage {
public:
  // The app passes its --data-dir (or the platform default) at start-up.
  static void SetDataDir(std::filesystem::path dir);
  // The folder set, else the platform default.
  static std::filesystem::path DataDir();
  // $XDG_DATA_HOME/kelvra, else ~/.local/share/kelvra, else ./kelvra-data.
  static std::filesystem::path DefaultDataDir();
  // Creates the data folder when it is missing.
  static StorageStatus EnsureDataDir();

  // The save password is a setting: KELVRA_SAVE_PASSWORD, else "savePassword" in the
  // settings file of the data folder, else the shipped default. It is never logged; it
  // keeps casual editing out, it is not a secret.
  static constexpr std::string_view PasswordVariable = "KELVRA_SAVE_PASSWORD";
  static constexpr std::string_view SettingsFileName = "settings.json";
  static constexpr std::string_view PasswordSetting = "savePassword";
  static std::string SavePassword();
  static std::string_view ShippedSavePassword();

  // Test seam: runs before every primitive file step; a non-zero errno fails that step as
  // if the system had reported it. An empty hook removes it.
  using FileStepHook = std::function<int(FileStep, const std::filesystem::path&)>;
  static void SetFileStepHook(FileStepHook hook);
  static int BeforeFileStep(FileStep step, const std::filesystem::path& path);
};

} // namespace engine
