/*
 * Asks the operating system for physical memory and names the platform picked at compile time.
 */
#include "engine/core/SystemInfo.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace engine {

int SystemInfo::MemoryMb() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widening first keeps the byte count from overflowing a 32-bit long: 1048576 pages of 4096
  // bytes give 4096.
  const long long megabytes = static_cast<long long>(pages) * pageSize / (1024 * 1024);
  return static_cast<int>(std::min<long long>(megabytes, INT_MAX));
}

// Android is tested before Linux because its compilers define __linux__ too.
std::string SystemInfo::Platform() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__APPLE__)
  return "Mac OS X";
#elif defined(__linux__)
  return "Linux";
#elif defined(_WIN32)
  return "Windows";
#else
  return "Unknown";
#endif
}

} // namespace engine
