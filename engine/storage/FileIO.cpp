#include "engine/storage/FileIO.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Writes go out in chunks so that an interrupted write can leave a partial temporary,
// which is what the atomic rename has to make harmless.
constexpr std::size_t kWriteChunk = 16 * 1024;

class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  // Close reports the deferred write errors of some file systems (NFS, quotas).
  int Close() {
    if (fd_ < 0) return 0;
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

private:
  int fd_;
};

int Step(FileStep step, const fs::path& path) { return Storage::BeforeFileStep(step, path); }

// Open FileIO::LaterFolderSync scopes of this thread.
thread_local int laterFolderSyncs = 0;

StorageStatus Fail(int error, FileStep step, const fs::path& path) {
  return StorageStatus::FromErrno(error, FileStepName(step), path);
}

StorageStatus SyncFolder(const fs::path& folder) {
  if (laterFolderSyncs > 0) return StorageStatus::Success();
  const fs::path dir = folder.empty() ? fs::path(".") : folder;
  if (int injected = Step(FileStep::SyncFolder, dir)) return Fail(injected, FileStep::SyncFolder, dir);
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) return Fail(errno, FileStep::SyncFolder, dir);
  if (::fsync(fd.Get()) != 0) return Fail(errno, FileStep::SyncFolder, dir);
  return StorageStatus::Success();
}

StorageStatus WriteAll(int fd, std::string_view bytes, const fs::path& temp) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (int injected = Step(FileStep::Write, temp)) return Fail(injected, FileStep::Write, temp);
    const std::size_t chunk = std::min(kWriteChunk, bytes.size() - done);
    ssize_t written = ::write(fd, bytes.data() + done, chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(errno, FileStep::Write, temp);
    }
    done += static_cast<std::size_t>(written);
  }
  return StorageStatus::Success();
}

StorageStatus WriteTemporary(const fs::path& temp, std::string_view bytes, bool flush) {
  if (int injected = Step(FileStep::Open, temp)) return Fail(injected, FileStep::Open, temp);
  // Always a new file: a temporary left by an interrupted copy may be a second name of a
  // live file, and writing through it would change that file.
  ::unlink(temp.c_str());
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (fd.Get() < 0) return Fail(errno, FileStep::Open, temp);
  if (auto status = WriteAll(fd.Get(), bytes, temp); !status.Ok()) return status;
  if (!flush) {
    if (int error = fd.Close()) return Fail(error, FileStep::Write, temp);
    return StorageStatus::Success();
  }
  if (int injected = Step(FileStep::Sync, temp)) return Fail(injected, FileStep::Sync, temp);
  if (::fsync(fd.Get()) != 0) return Fail(errno, FileStep::Sync, temp);
  if (int error = fd.Close()) return Fail(error, FileStep::Sync, temp);
  return StorageStatus::Success();
}

// The process named in a temporary's name; none for the owner-less names of older builds.
std::optional<int> OwnerOf(std::string_view name) {
  std::string_view inner = name.substr(1, name.size() - 1 - 4); // without "." and ".tmp"
  const auto dot = inner.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view digits = inner.substr(dot + 1);
  int owner = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), owner);
  if (error != std::errc() || end != digits.data() + digits.size() || owner <= 0) return std::nullopt;
  return owner;
}

// EPERM: it runs, under another user.
bool IsRunning(int pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

} // namespace

bool FileIO::Exists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

StorageStatus FileIO::ReadAll(const fs::path& path, std::string& out) {
  if (int injected = Step(FileStep::Read, path)) return Fail(injected, FileStep::Read, path);
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return Fail(errno, FileStep::Read, path);
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) return Fail(errno, FileStep::Read, path);
  if (!S_ISREG(info.st_mode)) return Fail(EISDIR, FileStep::Read, path);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Fail(errno, FileStep::Read, path);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  out = std::move(bytes);
  return StorageStatus::Success();
}

StorageStatus FileIO::WriteAtomic(const fs::path& path, std::string_view bytes, Flush flush) {
  const fs::path temp = TemporaryFor(path);
  auto status = WriteTemporary(temp, bytes, flush == Flush::ToDisk);
  if (status.Ok()) {
    if (int injected = Step(FileStep::Rename, path)) {
      status = Fail(injected, FileStep::Rename, path);
    } else if (::rename(temp.c_str(), path.c_str()) != 0) {
      status = Fail(errno, FileStep::Rename, path);
    } else {
      // The new file is in place; a failed folder sync still fails the write, as it may not
      // survive a power cut.
      if (flush == Flush::No) return StorageStatus::Success();
      return SyncFolder(path.parent_path());
    }
  }
  ::unlink(temp.c_str());
  return status;
}

StorageStatus FileIO::CopyAtomic(const fs::path& from, const fs::path& to) {
  if (!Exists(from)) return StorageStatus::Success();
  // Files here are only ever replaced by a rename, never rewritten in place, so a second
  // name for the same synced bytes is a true copy, and costs no data write.
  const fs::path temp = TemporaryFor(to);
  if (int injected = Step(FileStep::Open, temp)) return Fail(injected, FileStep::Open, temp);
  ::unlink(temp.c_str());
  if (::link(from.c_str(), temp.c_str()) == 0) {
    StorageStatus status;
    if (int injected = Step(FileStep::Rename, to)) {
      status = Fail(injected, FileStep::Rename, to);
    } else if (::rename(temp.c_str(), to.c_str()) != 0) {
      status = Fail(errno, FileStep::Rename, to);
    } else {
      // Renaming onto another name of the same file does nothing and keeps the temporary.
      ::unlink(temp.c_str());
      return SyncFolder(to.parent_path());
    }
    ::unlink(temp.c_str());
    return status;
  }
  if (errno == ENOSPC || errno == EDQUOT || errno == ENOENT || errno == EACCES) {
    return Fail(errno, FileStep::Open, temp);
  }
  // A file system without hard links: copy the bytes.
  return DuplicateAtomic(from, to);
}

StorageStatus FileIO::DuplicateAtomic(const fs::path& from, const fs::path& to) {
  if (!Exists(from)) return StorageStatus::Success();
  std::string bytes;
  if (auto status = ReadAll(from, bytes); !status.Ok()) return status;
  return WriteAtomic(to, bytes);
}

StorageStatus FileIO::Move(const fs::path& from, const fs::path& to) {
  if (!Exists(from)) return StorageStatus::Success();
  if (int injected = Step(FileStep::Rename, to)) return Fail(injected, FileStep::Rename, to);
  if (::rename(from.c_str(), to.c_str()) != 0) return Fail(errno, FileStep::Rename, to);
  return SyncFolder(to.parent_path());
}

StorageStatus FileIO::Remove(const fs::path& path) {
  if (!Exists(path)) return StorageStatus::Success();
  if (int injected = Step(FileStep::Remove, path)) return Fail(injected, FileStep::Remove, path);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Fail(errno, FileStep::Remove, path);
  // Synced so that a removed recovery copy cannot come back after a power cut.
  return SyncFolder(path.parent_path());
}

std::vector<std::string> FileIO::List(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (!IsTemporaryName(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

FileIO::LaterFolderSync::LaterFolderSync() { ++laterFolderSyncs; }

FileIO::LaterFolderSync::~LaterFolderSync() { --laterFolderSyncs; }

fs::path FileIO::TemporaryFor(const fs::path& path) { return TemporaryFor(path, static_cast<int>(::getpid())); }

fs::path FileIO::TemporaryFor(const fs::path& path, int owner) {
  return path.parent_path() / ("." + path.filename().string() + "." + std::to_string(owner) + ".tmp");
}

bool FileIO::IsTemporaryName(std::string_view name) {
  return name.size() > 5 && name.front() == '.' && name.ends_with(".tmp");
}

void FileIO::RemoveTemporaries(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryName(name)) continue;
    const auto owner = OwnerOf(name);
    if (owner && *owner != static_cast<int>(::getpid()) && IsRunning(*owner)) continue;
    ::unlink(it->path().c_str());
  }
}

} // namespace engine
