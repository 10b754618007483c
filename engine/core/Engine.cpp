/*
 * Runs the frame: Step clamps the elapsed time, advances the clocks, then interleaves the scene
 * manager, the scheduler and the hooked systems in a fixed order. Systems sit in one list sorted
 * by phase and order, and RunSystems picks out those of the phase at hand. Time left over from
 * fixed steps is carried to the next frame in fixedAccumulator_. Engines link to the one that was
 * current before them, so ending the newest brings that one back.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/async/FrameScheduler.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
// A long stall must not turn into a burst of physics steps.
constexpr int kMaxFixedStepsPerFrame = 8;
} // namespace

Engine::Engine(EngineOptions options) : options_(options), previous_(g_current) {
  g_current = this;
  Time::Reset(options_.fixedDeltaTime);
  scheduler_ = std::make_unique<FrameScheduler>();
  scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
  // Waiting frames go first: they may hold handles into scenes, never the reverse.
  scheduler_->Shutdown();
  scenes_.reset();
  scheduler_.reset();
  if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

std::uint64_t Engine::AddSystem(FramePhase phase, int order, SystemFn fn) {
  std::uint64_t id = nextSystemId_++;
  System system{id, phase, order, std::move(fn)};
  // upper_bound puts a new system after those with the same phase and order, so equals run in the
  // order they were added.
  auto at = std::upper_bound(systems_.begin(), systems_.end(), system, [](const System& a, const System& b) {
    return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
  });
  systems_.insert(at, std::move(system));
  return id;
}

void Engine::RemoveSystem(std::uint64_t id) {
  std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

void Engine::RunSystems(FramePhase phase) {
  // Hooks may add or remove hooks: run a snapshot of this phase's ids.
  std::vector<std::uint64_t> ids;
  for (const auto& s : systems_) {
    if (s.phase == phase) ids.push_back(s.id);
  }
  for (auto id : ids) {
    auto it = std::find_if(systems_.begin(), systems_.end(), [id](const System& s) { return s.id == id; });
    if (it == systems_.end()) continue;
    // Called through a copy, because a hook that removes itself would otherwise destroy the
    // function while it runs.
    auto fn = it->fn;
    fn();
  }
}

void Engine::Step(float unscaledDelta) {
  inFrame_ = true;
  unscaledDelta = std::clamp(unscaledDelta, 0.0f, options_.maxDeltaTime);
  Time::BeginFrame(unscaledDelta);
  Clock::Advance(unscaledDelta);

  RunSystems(FramePhase::Input);

  fixedAccumulator_ += Time::DeltaTime();
  const double fixed = Time::FixedDeltaTime();
  int steps = 0;
  // The small slack keeps float rounding from skipping a step at 1:1 rates.
  while (fixedAccumulator_ + 1e-7 >= fixed && steps < kMaxFixedStepsPerFrame) {
    RunSystems(FramePhase::FixedUpdate);
    fixedAccumulator_ -= fixed;
    ++steps;
  }
  // Drops the backlog beyond one step. With a delta of 0.1 and a fixed step of 0.01, 8 steps run
  // and the 0.02 left over is cut to 0.01.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, fixed);
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  scenes_->RunStart();
  scenes_->RunUpdate();
  RunSystems(FramePhase::Update);

  scheduler_->Step();
  RunSystems(FramePhase::Scheduler);

  RunSystems(FramePhase::Tween);

  scenes_->RunLateUpdate();
  RunSystems(FramePhase::LateUpdate);

  scenes_->FlushDestroyed();
  scheduler_->StepEndOfFrame();
  RunSystems(FramePhase::EndOfFrame);
  // A second flush, so that objects destroyed by end-of-frame waits or systems are handled before
  // Render.
  scenes_->FlushDestroyed();

  RunSystems(FramePhase::Render);
  inFrame_ = false;
}

void Engine::RunFrames(std::int64_t frames) {
  // A quit request is seen between frames, so the frame that made it still runs to its end.
  for (std::int64_t i = 0; i < frames && !quitRequested_; ++i)
    Step(options_.fixedDeltaTime);
}

} // namespace engine
