#pragma once

#include <cstdint>
#include <deque>

namespace engine {

// The engine's shared generator. Integer ranges include the lower bound and exclude the
// upper one; float ranges and Value() include both ends. Tests may script the next draws.
class Random {
public:
  static void InitState(std::uint32_t seed);
  static std::uint32_t Seed();

  // [min, max); min when max == min; (max, min] when max < min.
  static int Range(int min, int max);
  // [min, max], both ends reachable.
  static float Range(float min, float max);
  // [0, 1], both ends reachable.
  static float Value();

  // Each queued unit value u in [0, 1] replaces the next draw: an int range gives
  // min + floor(u * (max - min)) (kept below max), a float range min + u * (max - min).
  static void Script(std::deque<double> unitDraws);
  static void ClearScript();

private:
  static double NextUnit();
};

} // namespace engine
