#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace framework {

enum class DeviceClass { LowEnd = 0, MidEnd = 1, HighEnd = 2 };

std::string_view DeviceClassName(DeviceClass deviceClass);

// The device as the asset choices see it. The class is fixed when it is made; memory size
// and platform are read from the device on every call.
class DeviceInfo {
public:
  static constexpr int LowEndMemoryMb = 1024;
  static constexpr int MidEndMemoryMb = 2048;

  using MemoryProbe = std::function<int()>;
  using PlatformProbe = std::function<std::string()>;

  // This machine.
  DeviceInfo();
  // Another device (tests, tools): the probes stand in for the machine's answers.
  explicit DeviceInfo(MemoryProbe systemMemorySize, PlatformProbe runtimePlatform = {});

  static DeviceClass ClassForMemory(int systemMemoryMb);

  DeviceClass GetDeviceClass() const { return deviceClass_; }
  // Megabytes.
  int SystemMemorySize() const;
  std::string RuntimePlatform() const;

private:
  MemoryProbe memory_;
  PlatformProbe platform_;
  DeviceClass deviceClass_;
};

} // namespace framework
