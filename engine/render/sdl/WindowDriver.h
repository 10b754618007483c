#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace engine::sdl {

class SdlWindowBackend;

// The real-time frame loop of a windowed run: pump the window's events, step the
// engine by the time that passed, present (through the renderer), repeat.
class WindowDriver {
public:
  WindowDriver(Engine& engine, SdlWindowBackend& window);

  // Until the window closes, the engine is asked to quit, or `maxFrames` frames ran.
  // Answers the number of frames run.
  std::int64_t Run(std::optional<std::int64_t> maxFrames = std::nullopt);

private:
  Engine& engine_;
  SdlWindowBackend& window_;
};

// Hands a web address to the desktop's opener (the default browser); false when it fails.
bool OpenUrl(const std::string& url);

} // namespace engine::sdl
