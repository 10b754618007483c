#include "framework/utils/MathUtils.h"

#include "engine/core/Random.h"

namespace framework {

const Bound2D Bound2D::zero{};

bool MathUtils::RandomBoolean(float chance) { return engine::Random::Value() <= chance; }

int MathUtils::RandomIndexWeighted(std::span<const float> weights) {
  // Only the weights that can be chosen make up the total, so a negative weight cannot
  // shrink the range and leave the last positive weights unreachable.
  float total = 0;
  for (float weight : weights) {
    if (weight > 0) total += weight;
  }
  // Drawn even when nothing can be chosen, so the generator's sequence does not depend on the weights.
  const float r = engine::Random::Range(0.0f, total);
  if (!(total > 0)) return 0;
  // The same additions in the same order as the total, so a draw of `total` ends in the last slice.
  float sum = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const float weight = weights[i];
    if (!(weight > 0)) continue;
    const float before = sum;
    sum += weight;
    if (before <= r && r <= sum) return static_cast<int>(i);
  }
  return 0;
}

} // namespace framework
