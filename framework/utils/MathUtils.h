#pragma once

#include <span>

#include "engine/core/Math.h"

namespace framework {

// Draws use the engine's shared generator (engine::Random).
class MathUtils {
public:
  // True when the unit draw is at most `chance`: 1 is always true, and 0 still is on a draw of 0.
  static bool RandomBoolean(float chance);
  // A float draw r in [0, total] over the positive weights, then the first index whose slice
  // [sum before, sum after] holds r (a draw on a boundary picks the lower index). Weights not
  // above 0 (NaN included) are never chosen and do not count. 0 when no weight is positive.
  static int RandomIndexWeighted(std::span<const float> weights);
};

// An axis-aligned rectangle with its bounds included.
struct Bound2D {
  float XLow = 0, XHigh = 0, YLow = 0, YHigh = 0;

  static const Bound2D zero;

  bool Contains(engine::Vec2 point) const {
    return XLow <= point.x && point.x <= XHigh && YLow <= point.y && point.y <= YHigh;
  }
};

class Vector3Extension {
public:
  // The tolerance is compared with the squared distance itself.
  static bool Compare(engine::Vec3 a, engine::Vec3 b, float tolerance) { return (a - b).SqrLength() <= tolerance; }
};

} // namespace framework
