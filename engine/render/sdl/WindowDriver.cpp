#include "engine/render/sdl/WindowDriver.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/render/sdl/SdlWindowBackend.h"

namespace engine::sdl {

WindowDriver::WindowDriver(Engine& engine, SdlWindowBackend& window) : engine_(engine), window_(window) {}

std::int64_t WindowDriver::Run(std::optional<std::int64_t> maxFrames) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  float delta = TargetFrameSeconds;
  std::int64_t frames = 0;
  while (!maxFrames || frames < *maxFrames) {
    window_.PumpEvents();
    if (window_.CloseRequested() || engine_.QuitRequested()) break;
    engine_.Step(delta);
    ++frames;
    if (engine_.QuitRequested()) break;

    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - last) / frequency;
    // The game runs at 60 frames a second; a present that does not wait for the display
    // (no vsync, or a software renderer that only claims it) must not spin faster.
    if (elapsed < TargetFrameSeconds) {
      SDL_Delay(static_cast<Uint32>((TargetFrameSeconds - elapsed) * 1000.0));
      now = SDL_GetPerformanceCounter();
      elapsed = static_cast<double>(now - last) / frequency;
    }
    last = now;
    delta = static_cast<float>(elapsed);
  }
  return frames;
}

} // namespace engine::sdl
