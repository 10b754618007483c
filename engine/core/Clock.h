#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// 100 ns ticks, the unit the save file's dates are counted in.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using UtcTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

// The UTC wall clock. By default the system clock; a run can fix its start
// (`--clock`), which then advances only with the frames' unscaled time so that a
// headless run is repeatable; tests can install any source.
class Clock {
public:
  static UtcTime UtcNow();

  static void UseSystem();
  static void SetFixed(UtcTime start);
  static void SetSource(std::function<UtcTime()> source);
  // Called by the engine each frame; moves a fixed clock on.
  static void Advance(double seconds);

  // "YYYY-MM-DDTHH:MM:SS[.fff][Z]" (UTC); nothing on malformed text.
  static std::optional<UtcTime> ParseIso8601(std::string_view text);
  static std::string FormatIso8601(UtcTime time);
};

} // namespace engine
