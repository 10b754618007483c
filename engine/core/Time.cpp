/*
 * Keeps one process-wide set of frame clocks, which BeginFrame advances and the getters read.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct TimeState {
  float delta = 0, unscaledDelta = 0, fixedDelta = 1.0f / 60.0f;
  float scale = 1, pendingScale = 1;
  double time = 0, unscaledTime = 0;
  std::int64_t frame = 0;
};
TimeState& S() {
  static TimeState s;
  return s;
}
} // namespace

float Time::DeltaTime() { return S().delta; }
float Time::UnscaledDeltaTime() { return S().unscaledDelta; }
float Time::FixedDeltaTime() { return S().fixedDelta; }
float Time::TimeScale() { return S().pendingScale; }
// Goes to pendingScale, so the current frame's delta stays as computed although TimeScale already
// returns the new value. Negative scales become 0, which stops scaled time.
void Time::SetTimeScale(float scale) { S().pendingScale = std::max(0.0f, scale); }
double Time::TimeSinceStart() { return S().time; }
double Time::UnscaledTime() { return S().unscaledTime; }
double Time::RealtimeSinceStartup() { return S().unscaledTime; }
std::int64_t Time::FrameCount() { return S().frame; }

void Time::Reset(float fixedDeltaTime) {
  S() = TimeState{};
  S().fixedDelta = fixedDeltaTime;
}

namespace {
// Kept outside TimeState so that Reset, which replaces the whole state, leaves it counting.
std::uint64_t g_frameSerial = 0;
} // namespace

std::uint64_t Time::FrameSerial() { return g_frameSerial; }

void Time::BeginFrame(float unscaledDelta) {
  ++g_frameSerial;
  auto& s = S();
  s.scale = s.pendingScale;
  s.unscaledDelta = std::max(0.0f, unscaledDelta);
  // With 0.02 real seconds at scale 0.5, time gains 0.01 and unscaledTime 0.02.
  s.delta = s.unscaledDelta * s.scale;
  s.time += s.delta;
  s.unscaledTime += s.unscaledDelta;
  ++s.frame;
}

void Time::SetFixedDeltaTime(float dt) { S().fixedDelta = dt > 0 ? dt : S().fixedDelta; }

} // namespace engine
