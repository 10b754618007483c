#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testsupport {

// Flips the bits of one byte of the file (the middle one unless told), written in place as
// a failing disk or a stray editor would: every other name of the same file sees it too.
inline void DamageOneByte(const std::filesystem::path& path, std::streamoff at = -1) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path.string());
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size <= 0) throw std::runtime_error(path.string() + " is empty");
  if (at < 0 || at >= size) at = size / 2;
  file.seekg(at);
  char byte = 0;
  file.get(byte);
  file.seekp(at);
  file.put(static_cast<char>(~byte));
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Whether the two names are one file, so that damage to one is damage to both.
inline bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

} // namespace testsupport
