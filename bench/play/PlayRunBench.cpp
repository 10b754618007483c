// A headless run of the whole game on the shipped content, timed from the inside: the
// start of the process to the first frame in which level 1 takes touches, the frame time
// while levels play, the save the level complete screen writes, and the memory of a run
// through every level with their recorded solutions: its peak, and what stays resident
// after each level.
//
// --levels N grows the content first: a copy of the shipped assets in which the sample
// levels repeat as levels 7 to N, each a level of its own (its row, script, layout,
// background and solution under new names), as a game with N levels would have them. What
// is kept per level, instead of being let go when the level is left, then shows as resident
// memory that climbs from level to level.
//
//   kelvra_playbench [--solutions DIR] [--frames N] [--levels N]
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
#include "engine/resources/Resources.h"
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

// Resident memory now, in megabytes.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The shipped assets and solutions copied to `root`, with the sample levels repeated up to
// `levels` levels; false when the copy could not be made.
bool GrowContent(const fs::path& assets, const fs::path& solutions, const fs::path& root, int levels) {
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root, ec);
  fs::copy(assets, root / "assets", fs::copy_options::recursive, ec);
  if (ec) return false;
  fs::copy(solutions, root / "solutions", fs::copy_options::recursive, ec);
  if (ec) return false;
  const fs::path data = root / "assets" / "Data" / "GameData.json";
  auto sheet = nlohmann::ordered_json::parse(ReadText(data), nullptr, false);
  if (sheet.is_discarded() || !sheet.contains("World")) return false;
  auto& rows = sheet["World"];
  std::vector<nlohmann::ordered_json> samples;
  for (const auto& row : rows) {
    if (row.value("Id", "") != "0") samples.push_back(row);
  }
  const int shipped = static_cast<int>(samples.size());
  for (int level = shipped + 1; level <= levels; ++level) {
    const auto& sample = samples[static_cast<std::size_t>((level - 1) % shipped)];
    const std::string from = sample["LuaFile"];
    const std::string world = sample["WorldId"];
    const std::string name = "Level" + std::to_string(level);
    const std::string worldId = "World" + std::to_string(level);
    auto row = sample;
    row["Id"] = std::to_string(level);
    row["WorldId"] = worldId;
    row["LuaFile"] = name;
    row["TemplatePath"] = "Layouts/" + name;
    rows.push_back(row);

    std::string script = ReadText(root / "assets" / "Levels" / (from + ".lua"));
    ReplaceAll(script, "\"" + world + "\"", "\"" + worldId + "\"");
    WriteText(root / "assets" / "Levels" / (name + ".lua"), script);
    fs::copy_file(root / "solutions" / (from + ".json"), root / "solutions" / (name + ".json"), ec);

    // The layout, with a background of its own.
    std::string layout = ReadText(root / "assets" / std::string(sample["TemplatePath"]).append(".json"));
    const std::string marker = "\"SpritePath\": \"Sprites/Backgrounds/";
    if (const auto at = layout.find(marker); at != std::string::npos) {
      const auto start = at + marker.size();
      const std::string background = layout.substr(start, layout.find('"', start) - start);
      const fs::path folder = root / "assets" / "Sprites" / "Backgrounds";
      const std::string copy = background + std::to_string(level);
      std::string atlas = ReadText(folder / (background + ".json"));
      ReplaceAll(atlas, "\"" + background + ".png\"", "\"" + copy + ".png\"");
      WriteText(folder / (copy + ".json"), atlas);
      fs::copy_file(folder / (background + ".png"), folder / (copy + ".png"), ec);
      ReplaceAll(layout, marker + background + "\"", marker + copy + "\"");
    }
    WriteText(root / "assets" / "Layouts" / (name + ".json"), layout);
  }
  WriteText(data, sheet.dump(1));
  return !ec;
}

} // namespace

int main(int argc, char** argv) {
  const auto processStart = Clock::now();
  std::string solutions = "tests/e2e/solutions";
  long frames = 0;
  int levels = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--solutions") solutions = argv[i + 1];
    if (arg == "--frames") frames = std::atol(argv[i + 1]);
    if (arg == "--levels") levels = std::atoi(argv[i + 1]);
  }
  // About 40 s of play a level is enough for every sample level's solution.
  if (frames <= 0) frames = 60L * 40 * std::max(levels, 6);

  const fs::path grown = fs::temp_directory_path() / "kelvra-playbench-content";
  if (levels > 0) {
    if (!GrowContent(engine::Resources::Root(), solutions, grown, levels)) {
      std::fprintf(stderr, "the grown content could not be made in %s\n", grown.c_str());
      return 1;
    }
    engine::Resources::SetRoot(grown / "assets");
    solutions = (grown / "solutions").string();
  }

  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Clock::SetFixed(*engine::Clock::ParseIso8601("2026-01-01T00:00:00Z"));
  engine::Random::InitState(1);
  const auto dataDir = std::filesystem::temp_directory_path() / "kelvra-playbench";
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  engine::Storage::SetDataDir(dataDir.string());
  // A longer run meets the rate dialog and the mansion, which the solutions do not answer:
  // the remote configuration moves them past its last level.
  if (levels > 0) {
    WriteText(dataDir / "remote-config-sdk.json",
              R"({"fetch": {"result": "success", "values": {"rate_levels": "100000", "mansion_level": 100000}}})");
  }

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
  std::vector<double> residentAfterLevel;
  framework::EventBus::AddListener(framework::EventKey::StopPlaying, framework::Callback<>([&] {
                                     playing = false;
                                     ++levelsWon;
                                     residentAfterLevel.push_back(ResidentMb());
                                   }),
                                   true);

  std::vector<double> playFrames;
  for (long frame = 0; frame < frames; ++frame) {
    const bool wasPlaying = playing;
    const double before = CpuMs();
    engine.Step(1.0f / 60.0f);
    if (wasPlaying && playing) playFrames.push_back((CpuMs() - before) * 1000.0);
    if (levels > 0 && levelsWon >= levels) break;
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
  if (!residentAfterLevel.empty()) {
    std::printf("resident after each level won (MB):");
    for (double mb : residentAfterLevel)
      std::printf(" %.1f", mb);
    std::printf("\n");
  }
  if (residentAfterLevel.size() >= 2) {
    const double second = residentAfterLevel[1];
    const double last = residentAfterLevel.back();
    std::printf("resident after level %zu: %.1f MB, %+.1f MB from after level 2\n", residentAfterLevel.size(), last,
                last - second);
  }
  std::filesystem::remove_all(dataDir);
  if (levels > 0) std::filesystem::remove_all(grown);
  return startToInteractive < 0 ? 1 : 0;
}
