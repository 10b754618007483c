#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/script/Lua.h"

namespace {

struct Counter {
  std::int64_t total = 0;
  std::weak_ptr<Counter> self;
  void Add(int value) { total += value; }
  // A chain method: every call pushes an object back to Lua.
  std::shared_ptr<Counter> Then(int value, const std::string& label) {
    total += value + static_cast<std::int64_t>(label.size());
    return self.lock();
  }
};

void Bind() {
  static const bool bound = [] {
    engine::script::Class<Counter>("Counter").Method("Add", &Counter::Add).Method("Then", &Counter::Then);
    return true;
  }();
  (void)bound;
}

std::shared_ptr<Counter> MakeCounter() {
  auto counter = std::make_shared<Counter>();
  counter->self = counter;
  return counter;
}

// A fresh state per level run, then a small script calling a bound method 1000 times.
void BM_LuaFreshStateThousandCalls(benchmark::State& bench) {
  Bind();
  for (auto _ : bench) {
    engine::script::State lua;
    auto counter = MakeCounter();
    lua.Globals().Set(engine::script::Value::From("counter"), engine::script::Value::From(counter));
    lua.DoString("for i = 1, 1000 do counter:Add(i) end", "bench");
    benchmark::DoNotOptimize(counter->total);
  }
}
BENCHMARK(BM_LuaFreshStateThousandCalls);

// The same calls on one state, each returning the object for chaining.
void BM_LuaThousandChainCalls(benchmark::State& bench) {
  Bind();
  engine::script::State lua;
  auto counter = MakeCounter();
  lua.Globals().Set(engine::script::Value::From("counter"), engine::script::Value::From(counter));
  for (auto _ : bench) {
    lua.DoString("local c = counter for i = 1, 1000 do c = c:Then(i, 'x') end", "bench");
    benchmark::DoNotOptimize(counter->total);
  }
}
BENCHMARK(BM_LuaThousandChainCalls);

} // namespace
