#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/Storage.h"

namespace engine {

// File operations that survive being cut off at any point: every write goes to a
// temporary beside its target, is flushed to the disk and then renamed over the target,
// so a reader sees the old file or the new one, never a part. Bytes travel in
// std::string. Failures come back as a status, never as an exception.
class FileIO {
public:
  static bool Exists(const std::filesystem::path& path);

  static StorageStatus ReadAll(const std::filesystem::path& path, std::string& out);

  // Whether a write waits for the disk. Flush::No is for files that are rebuilt when
  // lost: after a power cut such a file may be the old one, the new one, empty or
  // damaged (never a mix of two writes while the machine runs), so its reader must take
  // anything.
  enum class Flush { ToDisk, No };

  // Temporary beside `path`, write, fsync, rename over `path`, fsync the folder. On any
  // failure the temporary is removed and `path` is as it was. The folder must exist.
  // Flush::No leaves out both fsyncs.
  static StorageStatus WriteAtomic(const std::filesystem::path& path, std::string_view bytes,
                                   Flush flush = Flush::ToDisk);

  // A whole copy or none, put in place by a rename like WriteAtomic. A missing source
  // does nothing.
  static StorageStatus CopyAtomic(const std::filesystem::path& from, const std::filesystem::path& to);

  // Like CopyAtomic, but the copy has bytes of its own instead of sharing the source's, so
  // damage done to one file in place never reaches the other.
  static StorageStatus DuplicateAtomic(const std::filesystem::path& from, const std::filesystem::path& to);

  // Renames, replacing `to` in one step. A missing source does nothing.
  static StorageStatus Move(const std::filesystem::path& from, const std::filesystem::path& to);

  // A missing file is not a failure.
  static StorageStatus Remove(const std::filesystem::path& path);

  // Names of the regular files of `folder`, sorted, without in-progress temporaries.
  static std::vector<std::string> List(const std::filesystem::path& folder);

  // While one lives, the file operations of this thread leave out their folder syncs
  // (files are still flushed). Only for names whose loss at a power cut does no harm
  // because a later synced step of the same work covers them, like the copies a save
  // takes around a write that is itself synced.
  class LaterFolderSync {
  public:
    LaterFolderSync();
    ~LaterFolderSync();
    LaterFolderSync(const LaterFolderSync&) = delete;
    LaterFolderSync& operator=(const LaterFolderSync&) = delete;
  };

  // The temporary that a write to `path` by process `owner` goes through:
  // "." + name + "." + owner + ".tmp" beside it. Each process has its own, so two games on
  // one data folder never write through, or clean away, each other's temporary.
  static std::filesystem::path TemporaryFor(const std::filesystem::path& path);
  static std::filesystem::path TemporaryFor(const std::filesystem::path& path, int owner);
  // Any "." + name + ".tmp", including the owner-less ones of older builds.
  static bool IsTemporaryName(std::string_view name);
  // Drops the temporaries in `folder` that interrupted writes left: this process's own, and
  // those of processes that have ended (or of older builds, which name no owner). A
  // temporary of a process that still runs may be a write in progress and is left alone.
  static void RemoveTemporaries(const std::filesystem::path& folder);
};

} // namespace engine
