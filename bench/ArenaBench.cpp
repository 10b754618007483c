// One frame of the arena fight with fifty fighters a side from the shipped templates: the
// brains, target finders, movement, hits with their effects, and statuses all running.
#include <memory>

#include <benchmark/benchmark.h>

#include "actors/arena/ArenaScenario.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/templates/Templates.h"
#include "framework/EventBus.h"
#include "framework/pool/PoolManager.h"

namespace {

struct Fight {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<actors::ArenaScenario> arena;
};

bool Start(Fight& fight, std::uint32_t seed) {
  fight.arena.reset();
  if (fight.engine) framework::PoolManager::Instance()->Reset();
  fight.engine.reset();
  fight.engine = std::make_unique<engine::Engine>();
  fight.arena = std::make_unique<actors::ArenaScenario>(
      actors::ArenaScenario::Options{.perSide = 50, .seed = seed, .spacing = 0.4f});
  if (!fight.arena->Build()) return false;
  // Into the thick of it: everyone has closed in and is trading blows.
  for (int i = 0; i < 240 && !fight.arena->Over(); ++i)
    fight.engine->Step(1.0f / 60.0f);
  return !fight.arena->Over();
}

void BM_FrameOfArenaFightFiftyASide(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  Fight fight;
  std::uint32_t seed = 11;
  if (!Start(fight, seed)) {
    state.SkipWithError("the arena could not be built, or its fight ended at once");
    return;
  }
  for (auto _ : state) {
    fight.engine->Step(1.0f / 60.0f);
    if (fight.arena->Over()) {
      state.PauseTiming();
      if (!Start(fight, ++seed)) state.SkipWithError("a new arena could not be built");
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * 100);
  fight.arena.reset();
  framework::PoolManager::Instance()->Reset();
  fight.engine.reset();
  framework::EventBus::Cleanup(true);
  engine::Templates::Reset();
  engine::Log::SetEnabled(true);
}

} // namespace

BENCHMARK(BM_FrameOfArenaFightFiftyASide)->Unit(benchmark::kMicrosecond);
