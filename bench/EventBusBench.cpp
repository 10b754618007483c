/*
 * Measures one broadcast reaching ten listeners, first with no arguments and then with a float and
 * a string. Both runs use the same event name with different signatures, so the bus is cleaned
 * before and after each.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "framework/EventBus.h"

namespace {

constexpr int kListeners = 10;

void BM_BroadcastNoArgumentsToTenListeners(benchmark::State& state) {
  framework::EventBus::Cleanup(true);
  int hits = 0;
  for (int i = 0; i < kListeners; ++i) {
    framework::EventBus::AddListener("bench", framework::Callback<>([&hits] { ++hits; }));
  }
  for (auto _ : state) {
    framework::EventBus::Broadcast("bench");
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kListeners);
  // The listeners hold a reference to the local hits, so they must go before this function
  // returns.
  framework::EventBus::Cleanup(true);
}
BENCHMARK(BM_BroadcastNoArgumentsToTenListeners);

void BM_BroadcastFloatAndStringToTenListeners(benchmark::State& state) {
  framework::EventBus::Cleanup(true);
  float total = 0.0f;
  std::size_t chars = 0;
  for (int i = 0; i < kListeners; ++i) {
    framework::EventBus::AddListener(
        "bench", framework::Callback<float, std::string>([&](float amount, const std::string& where) {
          total += amount;
          chars += where.size();
        }));
  }
  // Longer than the small-string buffer, so a copy per listener would show.
  const std::string location = "daily_reward_popup_location";
  for (auto _ : state) {
    // One broadcast adds 10 x 1.5 = 15 to total and, at 27 characters a listener, 270 to chars.
    framework::EventBus::Broadcast("bench", 1.5f, location);
  }
  benchmark::DoNotOptimize(total);
  benchmark::DoNotOptimize(chars);
  state.SetItemsProcessed(state.iterations() * kListeners);
  framework::EventBus::Cleanup(true);
}
BENCHMARK(BM_BroadcastFloatAndStringToTenListeners);

} // namespace
