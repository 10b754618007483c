#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class SceneManager;
class FrameScheduler;

// The steps of one frame, in the order they run.
enum class FramePhase {
  Input,       // finger events
  FixedUpdate, // zero or more fixed physics steps, contacts dispatched
  Update,      // Start of new components, then Update of components
  Scheduler,   // async resumptions: delays, wait-untils, next-frame waits
  Tween,       // tweens advance
  LateUpdate,  // LateUpdate of components
  EndOfFrame,  // deferred destroys, end-of-frame waits
  Render,
};

struct EngineOptions {
  float fixedDeltaTime = 1.0f / 60.0f;
  // Longest frame a real-time driver may report; longer gaps are cut to this.
  float maxDeltaTime = 0.1f;
};

// Owns the frame loop and the engine-wide systems. One engine exists at a time; it
// makes itself current on construction and resets the engine's shared state (time,
// scenes, scheduler), so each test can start from nothing by making its own.
class Engine {
public:
  using SystemFn = std::function<void()>;

  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  // Runs one frame that lasted `unscaledDelta` seconds.
  void Step(float unscaledDelta);
  // Runs `frames` frames of the fixed step.
  void RunFrames(std::int64_t frames);

  SceneManager& Scenes() { return *scenes_; }
  FrameScheduler& Scheduler() { return *scheduler_; }
  const EngineOptions& Options() const { return options_; }

  // Modules hook their per-frame work into a phase; lower order runs first.
  // The returned id removes the hook.
  std::uint64_t AddSystem(FramePhase phase, int order, SystemFn fn);
  void RemoveSystem(std::uint64_t id);

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  bool InFrame() const { return inFrame_; }

private:
  struct System {
    std::uint64_t id;
    FramePhase phase;
    int order;
    SystemFn fn;
  };
  void RunSystems(FramePhase phase);

  EngineOptions options_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<FrameScheduler> scheduler_;
  std::vector<System> systems_;
  std::uint64_t nextSystemId_ = 1;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  Engine* previous_ = nullptr;
};

} // namespace engine
