#pragma once

// Frame stepping for tests that drive the engine themselves.

#include <cmath>

#include "engine/async/Task.h"
#include "engine/core/Engine.h"

namespace testsupport {

// The headless game's fixed step.
inline constexpr float kFrameStep = 1.0f / 60.0f;

// `n` frames of `step` seconds each.
inline void StepFrames(engine::Engine& engine, int n, float step = kFrameStep) {
  for (int i = 0; i < n; ++i)
    engine.Step(step);
}

// As many frames of `step` as `seconds` make, to the nearest frame.
inline void StepSeconds(engine::Engine& engine, float seconds, float step = kFrameStep) {
  StepFrames(engine, static_cast<int>(std::lround(seconds / step)), step);
}

// Frames until `task` ends, `limit` at most; how many were stepped.
template <class T>
int StepUntilDone(engine::Engine& engine, const engine::Task<T>& task, int limit = 600, float step = kFrameStep) {
  int frames = 0;
  while (!task.IsDone() && frames < limit) {
    engine.Step(step);
    ++frames;
  }
  return frames;
}

} // namespace testsupport
