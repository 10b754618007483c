#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One frame of many running float tweens: the cost a busy screen pays each frame.
void BM_FrameOfFloatTweens(benchmark::State& state) {
  engine::Engine engine;
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(count);
  for (std::size_t i = 0; i < count; ++i) {
    float* v = &values[i];
    engine::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1, 1e6f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  engine.Step(kFrame);
  for (auto _ : state)
    engine.Step(kFrame);
  benchmark::DoNotOptimize(values.data());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfFloatTweens)->Arg(100)->Arg(1000);

// Making and finishing short tweens, as count-ups and fades do.
void BM_MakeAndFinishSequences(benchmark::State& state) {
  engine::Engine engine;
  float value = 0;
  for (auto _ : state) {
    engine::Sequence::Create()
        .Append(engine::To<float>([&] { return value; }, [&](float x) { value = x; }, 1, 0))
        .Append(engine::To<float>([&] { return value; }, [&](float x) { value = x; }, 0, 0));
    engine.Step(kFrame);
  }
  benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_MakeAndFinishSequences);

} // namespace
