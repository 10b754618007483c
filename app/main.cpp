#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "FirstInteractiveFrame.h"
#include "GameScenes.h"
#include "Options.h"
#include "SolutionPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackendFactory.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Fingers.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/render/sdl/SdlOffscreenBackend.h"
#include "engine/render/sdl/SdlWindowBackend.h"
#include "engine/render/sdl/WindowDriver.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/Application.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/storage/Storage.h"
#include "engine/ui/EventSystem.h"
#include "level/runtime/GameComponents.h"

#ifndef KELVRA_VERSION
#define KELVRA_VERSION "0.0.0"
#endif

namespace {
constexpr std::int64_t kDefaultHeadlessFrames = 600;

bool HasDisplay() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  // A chosen SDL video driver (even "dummy") counts: it can open a window.
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// Ends a run without a window once everything it keeps is on disk: the quit has saved the
// preferences, the game saves as it goes, the SDK journal flushes every line and the log
// goes to stderr unbuffered. Tearing the scenes, caches and Lua states down would only cost
// time. A windowed run still returns, so the window and the audio device close in order, and
// so does a sanitizer build, whose leak check runs at a normal exit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTearDownAtExit = true;
#else
constexpr bool kTearDownAtExit = false;
#endif

[[noreturn]] void EndHeadlessRun(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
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

  if (const std::string missing = app::CheckFolders(options); !missing.empty()) {
    std::fprintf(stderr, "kelvra: %s\n", missing.c_str());
    return 2;
  }

  engine::Log::SetLevel(options.logLevel);
  if (options.clock) engine::Clock::SetFixed(*options.clock);
  engine::Random::InitState(options.seedGiven
                                ? options.seed
                                : static_cast<std::uint32_t>(engine::Clock::UtcNow().time_since_epoch().count()));

  const std::string dataDir = app::ResolveDataDir(options.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    engine::Log::Error("Cannot create the data folder " + dataDir + ": " + ec.message());
    return 1;
  }

  engine::Storage::SetDataDir(dataDir);
  if (!options.assetsDir.empty()) engine::Resources::SetRoot(options.assetsDir);

  // A screenshot is drawn offscreen, so it needs no display and makes the run headless.
  const bool wantsScreenshot = !options.screenshotPath.empty();
  bool headless = options.headless || !HasDisplay() || wantsScreenshot;
  if (wantsScreenshot && !options.headless) engine::Log::Info("--screenshot renders offscreen: running headless");

  const std::int64_t headlessFrames = options.frames.value_or(kDefaultHeadlessFrames);
  std::int64_t screenshotFrame = 0;
  if (wantsScreenshot) {
    screenshotFrame = options.screenshotFrame.value_or(headlessFrames);
    if (screenshotFrame < 1 || screenshotFrame > headlessFrames) {
      std::fprintf(stderr, "kelvra: the screenshot frame %lld is not among the %lld frames of the run\n",
                   static_cast<long long>(screenshotFrame), static_cast<long long>(headlessFrames));
      return 2;
    }
  }

  engine::Engine engine;
  engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});

  // Render backend: the window where one can open, else offscreen pixels for a
  // screenshot, else nothing drawn at all.
  std::unique_ptr<engine::IRenderBackend> backend;
  engine::sdl::SdlWindowBackend* window = nullptr;
  if (!headless) {
    if (auto created = engine::sdl::SdlWindowBackend::Create()) {
      window = created.get();
      backend = std::move(created);
    } else {
      engine::Log::Warning("No window could be opened: running headless");
      headless = true;
    }
  }
  if (!backend && wantsScreenshot) {
    backend = engine::sdl::SdlOffscreenBackend::Create();
    if (!backend) return 1;
  }
  // Headless, nothing is shown: the frames ask for no draws.
  if (!backend) {
    backend = std::make_unique<engine::NullRenderBackend>(engine::ReferenceWidth, engine::ReferenceHeight,
                                                          engine::NullRenderBackend::Draws::Skip);
  }
  // Made before the scene, so renderers and canvases find it when they are enabled.
  engine::Renderer renderer(engine, std::move(backend));

  // Sound where a device exists, opened with the first sound; headless runs journal what
  // would have played.
  engine::Audio audio(engine, engine::CreateAudioBackendOnFirstSound(headless ? engine::AudioBackendKind::Null
                                                                              : engine::AudioBackendKind::Sdl));

  engine::Fingers fingers(engine);
  fingers.SetScreenToWorld([](engine::Vec3 screen) {
    engine::Camera* camera = engine::Camera::Main();
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
  });
  if (window) fingers.SetSource(window->CreateInputSource());
  if (!options.inputPath.empty()) {
    // A recorded input script replaces the window's events, so a run can be replayed.
    auto script = engine::LoadInputScript(options.inputPath);
    if (!script) return 1;
    fingers.SetSource(std::move(script));
  }
  std::unique_ptr<app::SolutionPlayer> solutions;
  if (!options.solutionsDir.empty()) solutions = std::make_unique<app::SolutionPlayer>(fingers, options.solutionsDir);
  // The UI sees each finger first and marks the ones it takes.
  engine::ui::EventSystem eventSystem(fingers);
  // Touches that the UI left go to the selectable colliders of the level.
  engine::SelectionSystem selection(fingers);
  engine::Physics2D physics(engine);
  level::RegisterGameComponents();

  std::unique_ptr<engine::Screenshot> screenshot;
  if (wantsScreenshot) {
    screenshot = std::make_unique<engine::Screenshot>(engine, renderer, options.screenshotPath, screenshotFrame);
  }

  // Scene loads and the focus, pause and quit callbacks the game's context listens to.
  engine::SceneLoader sceneLoader(engine);
  engine::Application application;

  // The boot scene holds the game context, which routes on to the gameplay or menu scene.
  // The ad stand-in: an overlay with Close and Watch in the window, a timed show headless.
  auto ads = engine::sdk::StandInAdsSdk::CreateFromSettings(window ? engine::sdk::AdsPresentation::Overlay
                                                                   : engine::sdk::AdsPresentation::Headless);
  if (!options.adsMode.empty()) ads->SetMode(*engine::sdk::ParseAdsSdkMode(options.adsMode));
  ads->Attach(engine);
  // A journal whose file cannot be opened says so and keeps to memory: the game runs on.
  if (options.sdkJournal) (void)engine::sdk::SdkJournal::Shared().OpenDefaultFile();
  app::RegisterGameScenes(sceneLoader, ads);
  app::FirstInteractiveFrame firstInteractive(engine, sceneLoader, options.untilInteractive);
  sceneLoader.LoadSceneAsync("Boot");

  // The window's focus and minimise events are the application's focus and pause.
  engine::Subscription focusLink, pauseLink;
  if (window) {
    focusLink = window->FocusChanged().Subscribe([&application](bool focused) { application.RaiseFocus(focused); });
    pauseLink = window->PauseChanged().Subscribe([&application](bool paused) { application.RaisePause(paused); });
  }

  if (window) {
    // The store page and any other link open in the desktop's browser.
    engine::Application::SetUrlOpener(engine::sdl::OpenUrl);
    engine::sdl::WindowDriver driver(engine, *window);
    driver.Run(options.frames);
    application.RaiseQuit();
  } else {
    application.RunFrames(engine, headlessFrames);
  }
  engine::Log::Info("Ran " + std::to_string(engine::Time::FrameCount()) + " frames");
  ads->Detach();

  int code = 0;
  if (screenshot && !screenshot->Taken()) {
    if (!screenshot->Failed()) engine::Log::Error("The run ended before the screenshot frame");
    code = 1;
  }
  if (!window && !kTearDownAtExit) EndHeadlessRun(code);
  return code;
}
