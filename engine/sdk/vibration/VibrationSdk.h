#pragma once

#include <cstdint>
#include <memory>

namespace engine::sdk {

// The phone vibration plug-in as the game sees it. Lengths are milliseconds.
class IVibrationSdk {
public:
  virtual ~IVibrationSdk() = default;

  virtual void Init() = 0;
  virtual void Vibrate(std::int64_t milliseconds) = 0;
  // The phone's own default vibration.
  virtual void VibrateDefault() = 0;
  // One strong pulse (100 ms).
  virtual void VibratePeek() = 0;
  // One weak pulse (50 ms).
  virtual void VibratePop() = 0;
  virtual void Cancel() = 0;
  virtual bool HasVibrator() = 0;

  // The plug-in of this run: the stand-in (with the data folder's script file) unless
  // another was installed.
  static std::shared_ptr<IVibrationSdk> Instance();
  // Null puts the default back.
  static void SetInstance(std::shared_ptr<IVibrationSdk> sdk);
};

} // namespace engine::sdk
