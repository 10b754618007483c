#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Clock.h"

namespace framework {

// Numbered as the platform numbers the days of the week.
enum class DayOfWeek { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };

// Dates as the save file stores them. Every date is UTC. The packed 64-bit form counts
// 100 ns ticks since 0001-01-01 00:00:00 in its low 62 bits and marks UTC with the top bits 01.
class DateTimeExtension {
public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // Ticks from 0001-01-01 to the Unix epoch, where engine::UtcTime counts from.
  static constexpr std::int64_t kEpochTicks = 621'355'968'000'000'000;
  // The last tick of 9999-12-31, the latest date the packed form carries.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
  static constexpr std::int64_t kUtcMark = std::int64_t{1} << 62;
  static constexpr std::int64_t kTicksMask = kUtcMark - 1;

  // Ticks since 0001-01-01, clamped to the years 1 to 9999.
  static std::int64_t ToTicks(engine::UtcTime time);
  static engine::UtcTime FromTicks(std::int64_t ticks);

  // ticks + 2^62.
  static std::int64_t ToBinary(engine::UtcTime time);
  // The inverse; the kind bits are masked off (every stored date is UTC). Nothing when the
  // ticks lie past 9999-12-31.
  static std::optional<engine::UtcTime> FromBinary(std::int64_t packed);

  // The decimal text of the packed form.
  static std::string ToUniversalBinaryString(engine::UtcTime time);
  // "yyyy-MM-dd HH:mm:ss+00:00".
  static std::string ToISO8601(engine::UtcTime time);
  static DayOfWeek GetDayOfWeek(engine::UtcTime time);
  // Midnight of the day that starts the week `time` lies in.
  static engine::UtcTime StartOfWeek(engine::UtcTime time, DayOfWeek firstDay);
  // "1d 2h 3m 4s " (each part only when not zero, trailing blank kept), "0 seconds" for
  // spans under a second. A negative span gives negative parts ("-1m -30s ").
  static std::string ToReadableString(engine::Ticks span);
};

} // namespace framework
