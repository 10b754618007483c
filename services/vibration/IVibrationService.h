#pragma once

#include <cstdint>

#include "framework/ServiceLocator.h"

namespace services {

// Haptic feedback for the whole game, fetched from the service registry. The "Loop"
// pulses play once per call; callers repeat them while a finger moves.
class IVibrationService : public framework::IService {
public:
  virtual void Play(std::int64_t duration) = 0;
  virtual void PlayLoopDefault() = 0;
  virtual void PlayLoopStrong() = 0;
  virtual void PlayLoopWeak() = 0;
  virtual void Stop() = 0;
  virtual bool HasVibrator() = 0;
  virtual void Disable() = 0;
  virtual void Enable() = 0;
};

} // namespace services
