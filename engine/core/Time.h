#pragma once

#include <cstdint>

namespace engine {

// Frame time of the running engine. The engine sets it at the start of each frame;
// a time-scale change takes effect from the next frame.
class Time {
public:
  static float DeltaTime();         // scaled seconds of this frame
  static float UnscaledDeltaTime(); // real seconds of this frame
  static float FixedDeltaTime();    // seconds of one physics step
  static float TimeScale();
  static void SetTimeScale(float scale);
  static double TimeSinceStart(); // scaled seconds since the engine started
  static double UnscaledTime();   // unscaled seconds since the engine started
  static double RealtimeSinceStartup();
  static std::int64_t FrameCount(); // 1 during the first frame
  // Frames of every engine so far: unlike FrameCount it never starts again, so work done
  // once a frame can tell one frame from any other.
  static std::uint64_t FrameSerial();

  // Engine side.
  static void Reset(float fixedDeltaTime);
  static void BeginFrame(float unscaledDelta);
  static void SetFixedDeltaTime(float dt);
};

} // namespace engine
