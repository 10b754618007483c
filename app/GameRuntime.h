#pragma once

#include <memory>
#include <string>

#include "SolutionPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackendFactory.h"
#include "engine/core/Engine.h"
#include "engine/input/FingerEvent.h"
#include "engine/input/Fingers.h"
#include "engine/input/SelectionSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/scenes/Application.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/ui/EventSystem.h"

namespace app {

struct GameRuntimeOptions {
  // Null: nothing is drawn.
  std::unique_ptr<engine::IRenderBackend> renderBackend;
  engine::AudioBackendKind audio = engine::AudioBackendKind::Null;
  engine::sdk::AdsPresentation adsPresentation = engine::sdk::AdsPresentation::Headless;
  // "fill" or "offline"; empty keeps the stand-in's setting.
  std::string adsMode;
  // Replaces live input (a recorded script, or a queue a test pushes into).
  std::unique_ptr<engine::IInputSource> input;
  // Each level's recorded solution, from "<dir>/<level script>.json"; empty for none.
  std::string solutionsDir;
};

// The whole game put together over one engine: rendering, audio, fingers with the UI and
// the level's selection on top, physics, the ad stand-in and the game's scenes. Start loads
// the boot scene, which holds the game context. The executable, the play benchmark and the
// whole-game tests all run the game through this.
class GameRuntime {
public:
  explicit GameRuntime(GameRuntimeOptions options);
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  void Start();
  // One frame of the fixed headless step.
  void Step();

  engine::Engine& Engine() { return engine_; }
  engine::Renderer& Renderer() { return renderer_; }
  engine::Fingers& Fingers() { return fingers_; }
  engine::Application& Application() { return application_; }
  engine::sdk::StandInAdsSdk& Ads() { return *ads_; }

private:
  engine::Engine engine_;
  engine::Renderer renderer_;
  engine::Audio audio_;
  engine::Fingers fingers_;
  std::unique_ptr<SolutionPlayer> solutions_;
  engine::ui::EventSystem eventSystem_;
  engine::SelectionSystem selection_;
  engine::Physics2D physics_;
  engine::SceneLoader sceneLoader_;
  engine::Application application_;
  std::shared_ptr<engine::sdk::StandInAdsSdk> ads_;
};

} // namespace app
