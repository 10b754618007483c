/*
 * Sorts a device into a class by its memory, using probes that are either the engine's system
 * queries or functions given by the caller.
 */
#include "framework/assets/cache/DeviceInfo.h"

#include <utility>

#include "engine/core/SystemInfo.h"

namespace framework {

std::string_view DeviceClassName(DeviceClass deviceClass) {
  switch (deviceClass) {
  case DeviceClass::LowEnd: return "LowEnd";
  case DeviceClass::MidEnd: return "MidEnd";
  case DeviceClass::HighEnd: return "HighEnd";
  }
  return "Unknown";
}

DeviceInfo::DeviceInfo() : DeviceInfo(&engine::SystemInfo::MemoryMb, &engine::SystemInfo::Platform) {}

// ClassForMemory gets its number through memory_, so that member must be declared, and thus
// initialised, before deviceClass_.
DeviceInfo::DeviceInfo(MemoryProbe systemMemorySize, PlatformProbe runtimePlatform)
    : memory_(std::move(systemMemorySize)), platform_(std::move(runtimePlatform)),
      deviceClass_(ClassForMemory(SystemMemorySize())) {}

// Both bounds are inclusive: 1024 is LowEnd, 1025 and 2048 are MidEnd, 2049 is HighEnd. An empty
// memory probe reports 0, hence LowEnd.
DeviceClass DeviceInfo::ClassForMemory(int systemMemoryMb) {
  if (systemMemoryMb <= LowEndMemoryMb) return DeviceClass::LowEnd;
  if (systemMemoryMb <= MidEndMemoryMb) return DeviceClass::MidEnd;
  return DeviceClass::HighEnd;
}

int DeviceInfo::SystemMemorySize() const { return memory_ ? memory_() : 0; }

std::string DeviceInfo::RuntimePlatform() const { return platform_ ? platform_() : std::string(); }

} // namespace framework
