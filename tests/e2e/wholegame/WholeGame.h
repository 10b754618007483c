#pragma once

// The whole game in the test's own process, as the executable puts it together: boot,
// scenes, UI and level input, physics, ads, over the shipped assets and a fresh data
// folder, on the fixed 1/60 s step with a fixed clock and seed. Touches are pushed by the
// test.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRuntime.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/storage/SaveFiles.h"
#include "engine/storage/Storage.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "game/context/GameContext.h"
#include "game/save/GameSaveVer0.h"
#include "level/scene/GameplayScene.h"
#include "support/TempDir.h"

namespace testsupport {

class WholeGame {
public:
  explicit WholeGame(std::uint32_t seed = 1, std::string clock = "2026-01-01T00:00:00Z") {
    framework::ServiceLocator::Clear();
    framework::EventBus::Cleanup(true);
    engine::Storage::SetDataDir(dir_.Path());
    engine::Clock::SetFixed(*engine::Clock::ParseIso8601(clock));
    engine::Random::InitState(seed);
  }
  ~WholeGame() {
    runtime_.reset();
    engine::Clock::SetSource({});
    engine::Storage::SetDataDir({});
    framework::EventBus::Cleanup(true);
    framework::ServiceLocator::Clear();
  }
  WholeGame(const WholeGame&) = delete;
  WholeGame& operator=(const WholeGame&) = delete;

  // A save as an earlier run would have left it; call before Start.
  bool WriteSave(const nlohmann::ordered_json& playerSave) {
    nlohmann::ordered_json root{{"PlayerSave", playerSave}};
    return engine::SaveFiles::Save("Save0", root, game::SaveSettingsVer0::SaveGameSettings()).Ok();
  }

  void Start(std::string solutionsDir = {}) {
    auto input = std::make_unique<engine::QueuedInputSource>();
    input_ = input.get();
    app::GameRuntimeOptions options;
    options.input = std::move(input);
    options.solutionsDir = std::move(solutionsDir);
    runtime_ = std::make_unique<app::GameRuntime>(std::move(options));
    runtime_->Start();
  }

  // Quits the running game and starts it again over the same data folder, as a player
  // reopening the game would.
  void Restart() {
    runtime_.reset();
    framework::EventBus::Cleanup(true);
    framework::ServiceLocator::Clear();
    Start();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      runtime_->Step();
  }
  bool Until(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      runtime_->Step();
    }
    return done();
  }

  // A finger down in this frame and up in the next, at screen pixels (origin bottom left).
  void Tap(float x, float y) {
    Push(engine::FingerPhase::Down, x, y);
    runtime_->Step();
    Push(engine::FingerPhase::Up, x, y);
    runtime_->Step();
  }
  void Push(engine::FingerPhase phase, float x, float y, int finger = 0) {
    engine::FingerEvent event;
    event.finger = finger;
    event.phase = phase;
    event.screen = engine::Vec2(x, y);
    input_->Push(event);
  }

  game::GameContext* Context() const { return game::GameContext::Instance(); }
  level::GameplayScene* Gameplay() const {
    game::GameContext* context = Context();
    return context && context->IsInitialized() ? dynamic_cast<level::GameplayScene*>(&context->CurrentSceneController())
                                               : nullptr;
  }
  app::GameRuntime& Runtime() { return *runtime_; }
  const std::filesystem::path& DataDir() const { return dir_.Path(); }

private:
  TempDir dir_{"kelvra-wholegame"};
  std::unique_ptr<app::GameRuntime> runtime_;
  engine::QueuedInputSource* input_ = nullptr;
};

} // namespace testsupport
