#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Options.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#ifndef KELVRA_VERSION
#define KELVRA_VERSION "0.0.0"
#endif

namespace {
constexpr std::int64_t kDefaultHeadlessFrames = 600;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}
} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kelvra: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  const auto& options = parsed.options;
  if (options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("kelvra %s\n", KELVRA_VERSION);
    return 0;
  }

  engine::Log::SetLevel(options.logLevel);
  if (options.clock) engine::Clock::SetFixed(*options.clock);
  engine::Random::InitState(options.seedGiven ? options.seed
                                              : static_cast<std::uint32_t>(engine::Clock::UtcNow().time_since_epoch().count()));

  const std::string dataDir = app::ResolveDataDir(options.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    engine::Log::Error("Cannot create the data folder " + dataDir + ": " + ec.message());
    return 1;
  }

  bool headless = options.headless || !HasDisplay();
  if (!headless) {
    // The window driver comes with the renderer; until then a display still runs headless.
    engine::Log::Info("No window backend yet: running headless");
    headless = true;
  }

  engine::Engine engine;
  auto* scene = engine.Scenes().CreateScene("Boot");
  engine.Scenes().SetActiveScene(scene);

  const std::int64_t frames = options.frames.value_or(kDefaultHeadlessFrames);
  engine.RunFrames(frames);
  engine::Log::Info("Ran " + std::to_string(engine::Time::FrameCount()) + " frames");
  return 0;
}
