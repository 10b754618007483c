// A headless run of the whole game on the shipped content, timed from the inside: the
// start of the process to the first frame in which level 1 takes touches, the frame time
// while levels play, the save the level complete screen writes, and the peak memory of a
// run through every sample level with their recorded solutions.
//
//   kelvra_playbench [--solutions DIR] [--frames N]
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameScenes.h"
#include "SolutionPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackendFactory.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Fingers.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/scenes/Application.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/storage/Storage.h"
#include "engine/ui/EventSystem.h"
#include "framework/Callback.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "game/context/GameContext.h"
#include "level/runtime/GameComponents.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of this thread, in milliseconds: what a frame or a save costs the game itself,
// without the waits on the disk.
double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  const auto processStart = Clock::now();
  std::string solutions = "tests/e2e/solutions";
  long frames = 60 * 60 * 4;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--solutions") solutions = argv[i + 1];
    if (arg == "--frames") frames = std::atol(argv[i + 1]);
  }

  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Clock::SetFixed(*engine::Clock::ParseIso8601("2026-01-01T00:00:00Z"));
  engine::Random::InitState(1);
  const auto dataDir = std::filesystem::temp_directory_path() / "kelvra-playbench";
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  engine::Storage::SetDataDir(dataDir.string());

  engine::Engine engine;
  engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
  engine::Renderer renderer(engine, std::make_unique<engine::NullRenderBackend>(720, 1280));
  engine::Audio audio(engine, engine::CreateAudioBackend(engine::AudioBackendKind::Null));
  engine::Fingers fingers(engine);
  fingers.SetScreenToWorld([](engine::Vec3 screen) {
    engine::Camera* camera = engine::Camera::Main();
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
  });
  app::SolutionPlayer solutionPlayer(fingers, solutions);
  engine::ui::EventSystem eventSystem(fingers);
  engine::SelectionSystem selection(fingers);
  engine::Physics2D physics(engine);
  level::RegisterGameComponents();
  engine::SceneLoader sceneLoader(engine);
  engine::Application application;
  auto ads = engine::sdk::StandInAdsSdk::CreateFromSettings(engine::sdk::AdsPresentation::Headless);
  ads->Attach(engine);
  app::RegisterGameScenes(sceneLoader, ads);
  sceneLoader.LoadSceneAsync("Boot");

  bool playing = false;
  int levelsWon = 0;
  double startToInteractive = -1;
  framework::EventBus::AddListener(framework::EventKey::StartPlaying, framework::Callback<>([&] {
                                     playing = true;
                                     if (startToInteractive < 0) startToInteractive = Ms(Clock::now() - processStart);
                                   }),
                                   true);
  framework::EventBus::AddListener(framework::EventKey::StopPlaying, framework::Callback<>([&] {
                                     playing = false;
                                     ++levelsWon;
                                   }),
                                   true);

  std::vector<double> playFrames;
  for (long frame = 0; frame < frames; ++frame) {
    const bool wasPlaying = playing;
    const double before = CpuMs();
    engine.Step(1.0f / 60.0f);
    if (wasPlaying && playing) playFrames.push_back((CpuMs() - before) * 1000.0);
  }

  // The save the level complete screen writes, with the state the run ended in.
  std::vector<double> saveCpu;
  std::vector<double> saveWall;
  if (game::GameContext* context = game::GameContext::Instance()) {
    for (int i = 0; i < 50; ++i) {
      const double cpu = CpuMs();
      const auto wall = Clock::now();
      if (!context->SaveManager().Save()) std::fprintf(stderr, "the save failed\n");
      saveCpu.push_back(CpuMs() - cpu);
      saveWall.push_back(Ms(Clock::now() - wall));
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  ads->Detach();

  std::printf("levels won: %d\n", levelsWon);
  std::printf("start to the first interactive frame of level 1: %.1f ms\n", startToInteractive);
  std::printf("median CPU per frame while a level plays: %.1f us over %zu frames\n", Median(playFrames),
              playFrames.size());
  std::printf("median save at level complete: %.2f ms CPU, %.2f ms with the disk\n", Median(saveCpu), Median(saveWall));
  std::printf("peak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  std::filesystem::remove_all(dataDir);
  return startToInteractive < 0 ? 1 : 0;
}
