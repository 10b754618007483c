/*
 * Wires one engine to rendering, audio, touch input, physics, scene loading and ads, then advances
 * it in fixed steps. The constructor registers components and scenes, so it has to finish before
 * Start asks for "Boot"; Step then runs one frame per call.
 */
#include "GameRuntime.h"

#include <utility>

#include "GameScenes.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/null/NullRenderBackend.h"
#include "level/runtime/GameComponents.h"

namespace app {

namespace {
// Runs while the argument for renderer_ is evaluated, so the layer names are set before the
// renderer is constructed, whichever backend comes back.
std::unique_ptr<engine::IRenderBackend> BackendOrNull(std::unique_ptr<engine::IRenderBackend> backend) {
  // Sorting layers are known before any renderer or canvas is enabled.
  engine::SortingLayers::SetNames({"Background", "Default", "Line", "Foreground", "UI"});
  if (backend) return backend;
  return std::make_unique<engine::NullRenderBackend>();
}
} // namespace

GameRuntime::GameRuntime(GameRuntimeOptions options)
    : renderer_(engine_, BackendOrNull(std::move(options.renderBackend))),
      audio_(engine_, engine::CreateAudioBackendOnFirstSound(options.audio)), fingers_(engine_), eventSystem_(fingers_),
      selection_(fingers_), physics_(engine_), sceneLoader_(engine_),
      ads_(engine::sdk::StandInAdsSdk::CreateFromSettings(options.adsPresentation)) {
  fingers_.SetScreenToWorld([](engine::Vec3 screen) {
    engine::Camera* camera = engine::Camera::Main();
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
  });
  // A recorded solution found when a level starts goes through the same SetSource call and takes
  // over from this source.
  if (options.input) fingers_.SetSource(std::move(options.input));
  if (!options.solutionsDir.empty()) solutions_ = std::make_unique<SolutionPlayer>(fingers_, options.solutionsDir);
  level::RegisterGameComponents();
  if (!options.adsMode.empty()) {
    // A mode that does not parse leaves the current one in place.
    if (auto mode = engine::sdk::ParseAdsSdkMode(options.adsMode)) ads_->SetMode(*mode);
  }
  ads_->Attach(engine_);
  RegisterGameScenes(sceneLoader_, ads_);
}

// Detaching in the body happens while engine_ and the other members still exist.
GameRuntime::~GameRuntime() { ads_->Detach(); }

void GameRuntime::Start() { sceneLoader_.LoadSceneAsync("Boot"); }

void GameRuntime::Step() { engine_.Step(1.0f / 60.0f); }

} // namespace app
