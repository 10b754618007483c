#include "engine/render/sdl/WindowDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/sdl/SdlLibrary.h"
#include "engine/render/sdl/SdlWindowBackend.h"
#include "engine/scenes/Application.h"

namespace engine::sdl {

WindowDriver::WindowDriver(Engine& engine, SdlWindowBackend& window) : engine_(engine), window_(window) {}

std::int64_t WindowDriver::Run(std::optional<std::int64_t> maxFrames) {
  const double frequency = static_cast<double>(LoadedSdl().SDL_GetPerformanceFrequency());
  Uint64 last = LoadedSdl().SDL_GetPerformanceCounter();
  const float frameSeconds = 1.0f / static_cast<float>(Application::TargetFrameRate());
  // The game keeps the screen awake while it plays.
  if (Application::SleepTimeout() == Application::NeverSleep) LoadedSdl().SDL_DisableScreenSaver();
  float delta = frameSeconds;
  std::int64_t frames = 0;
  while (!maxFrames || frames < *maxFrames) {
    window_.PumpEvents();
    if (window_.CloseRequested() || engine_.QuitRequested()) break;
    engine_.Step(delta);
    ++frames;
    if (engine_.QuitRequested()) break;

    Uint64 now = LoadedSdl().SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - last) / frequency;
    // A present that does not wait for the display (no vsync, or a software renderer that
    // only claims it) must not spin faster than the target frame rate.
    if (elapsed < frameSeconds) {
      LoadedSdl().SDL_Delay(static_cast<Uint32>((frameSeconds - elapsed) * 1000.0));
      now = LoadedSdl().SDL_GetPerformanceCounter();
      elapsed = static_cast<double>(now - last) / frequency;
    }
    last = now;
    delta = static_cast<float>(elapsed);
  }
  return frames;
}

bool OpenUrl(const std::string& url) {
  if (LoadedSdl().SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warning(std::string("SDL could not open the address: ") + LoadedSdl().SDL_GetError());
  return false;
}

} // namespace engine::sdl
