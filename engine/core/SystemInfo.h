#pragma once

#include <string>

namespace engine {

// What the machine is, asked of the operating system.
class SystemInfo {
public:
  // Physical memory in megabytes (MiB); 0 when the system does not say.
  static int MemoryMb();
  // "Linux", "Windows", "Mac OS X", "Android", "iOS" or "Unknown".
  static std::string Platform();
};

} // namespace engine
