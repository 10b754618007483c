/*
 * Times what a sequence of a hundred commands costs to run, once with children that each suspend
 * until a later frame and once with children that finish at once. One template builds the tree
 * from either child type. The suspending run needs the engine stepped until its task is done,
 * while the instant run needs no step.
 */
#include <benchmark/benchmark.h>

#include "engine/async/Awaitables.h"
#include "engine/core/Engine.h"
#include "framework/EventBus.h"
#include "level/runtime/commands/AutoCancelCommand.h"

using namespace level::commands;

namespace {

class Noop : public BaseCommand {
  KELVRA_COMMAND(Noop)

protected:
  engine::Task<void> OnExecute() override { co_return; }
  engine::Task<void> OnUndo() override { co_return; }
};

// Waits 0 ms: ends at the next frame's scheduler step.
class WaitFrame : public AutoCancelCommand {
  KELVRA_COMMAND(WaitFrame)

public:
  void Cancel() noexcept override { source_.Cancel(); }

protected:
  engine::Task<void> OnExecute() override {
    // The token ties the delay to this command's own source, so Cancel can reach a wait that is
    // already suspended.
    auto wait = engine::Delay(0, source_.Token());
    co_await wait;
  }
  engine::Task<void> OnUndo() override { co_return; }

private:
  engine::CancellationTokenSource source_;
};

template <class Child> std::shared_ptr<AutoCancelSequence> BuildSequence(int n) {
  auto root = MakeCommand<AutoCancelSequence>();
  for (int i = 0; i < n; ++i)
    root->Add(MakeCommand<Child>());
  return root;
}

} // namespace

// 100 waiting commands in a sequence: one per frame, through the frame scheduler.
static void BM_Sequence100WaitingCommands(benchmark::State& state) {
  engine::Engine engine;
  for (auto _ : state) {
    // Building the tree is kept off the clock.
    state.PauseTiming();
    framework::EventBus::Cleanup(false);
    auto root = BuildSequence<WaitFrame>(100);
    state.ResumeTiming();
    auto run = root->Execute();
    // One child ends per step, so a run takes about 100 steps, and the engine's own frame work is
    // part of the time.
    while (!run.IsDone())
      engine.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(run.IsCompletedSuccessfully());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Sequence100WaitingCommands);

// 100 instant commands: the whole sequence inside one Execute call.
static void BM_Sequence100InstantCommands(benchmark::State& state) {
  engine::Engine engine;
  // Noop keeps no state, so one tree is executed again in each iteration.
  auto root = BuildSequence<Noop>(100);
  for (auto _ : state) {
    auto run = root->Execute();
    benchmark::DoNotOptimize(run.IsCompletedSuccessfully());
  }
  state.SetItemsProcessed(state.iterations() * 100);
  framework::EventBus::Cleanup(false);
}
BENCHMARK(BM_Sequence100InstantCommands);
