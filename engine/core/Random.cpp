/*
 * Keeps one process-wide generator and a queue of scripted unit values that takes precedence over
 * it. Float draws go through NextUnit, and integer draws do so only while a script is queued;
 * otherwise they use an integer distribution directly.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine {
namespace {
struct RandomState {
  std::uint32_t seed = 5489u;
  std::mt19937 engine{5489u};
  std::deque<double> script;
};
RandomState& S() {
  static RandomState s;
  return s;
}
// Floats hold every integer up to 2^24, so each step also survives the conversion to float.
constexpr std::uint32_t kUnitSteps = 1u << 24;
} // namespace

void Random::InitState(std::uint32_t seed) {
  // Reseeding leaves queued script values in place; they are still used first.
  S().seed = seed;
  S().engine.seed(seed);
}

std::uint32_t Random::Seed() { return S().seed; }

double Random::NextUnit() {
  auto& s = S();
  if (!s.script.empty()) {
    double u = s.script.front();
    s.script.pop_front();
    if (!(u >= 0.0)) u = 0.0; // also NaN
    if (u > 1.0) u = 1.0;
    return u;
  }
  // An integer draw in [0, 2^24] divided by 2^24 reaches both 0 and 1 exactly.
  std::uniform_int_distribution<std::uint32_t> dist(0, kUnitSteps);
  return static_cast<double>(dist(s.engine)) / static_cast<double>(kUnitSteps);
}

int Random::Range(int min, int max) {
  if (min == max) return min;
  if (S().script.empty()) {
    if (min < max) {
      // The distribution includes both bounds, hence the - 1, done in 64 bits.
      std::uniform_int_distribution<std::int64_t> dist(min, static_cast<std::int64_t>(max) - 1);
      return static_cast<int>(dist(S().engine));
    }
    std::uniform_int_distribution<std::int64_t> dist(static_cast<std::int64_t>(max) + 1, min);
    return static_cast<int>(dist(S().engine));
  }
  double u = NextUnit();
  std::int64_t lo = min, hi = max;
  if (lo < hi) {
    auto v = lo + static_cast<std::int64_t>(std::floor(u * static_cast<double>(hi - lo)));
    // With Range(0, 10), u = 0.35 gives 3, while u = 1 gives 10 and is pulled back to 9.
    return static_cast<int>(v >= hi ? hi - 1 : v);
  }
  auto v = hi + 1 + static_cast<std::int64_t>(std::floor(u * static_cast<double>(lo - hi)));
  return static_cast<int>(v > lo ? lo : v);
}

float Random::Range(float min, float max) {
  double u = NextUnit();
  return static_cast<float>(static_cast<double>(min) + u * (static_cast<double>(max) - static_cast<double>(min)));
}

float Random::Value() { return static_cast<float>(NextUnit()); }

void Random::Script(std::deque<double> unitDraws) { S().script = std::move(unitDraws); }
void Random::ClearScript() { S().script.clear(); }

} // namespace engine
