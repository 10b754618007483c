/*
 * Converts between engine::UtcTime, ticks counted from year 1, the packed save form and display
 * text. ToTicks and FromTicks hold the epoch shift and the clamp to years 1 to 9999, and the
 * packed and ISO forms go through them. GetDayOfWeek and StartOfWeek work on the time point as
 * given, without that clamp.
 */
#include "framework/utils/DateTimeExtension.h"

#include <chrono>
#include <cstdio>

#include "framework/utils/CompositeFormat.h"
#include "framework/utils/InvariantNumber.h"

namespace framework {
namespace {

std::string TwoDigits(unsigned value) {
  std::string out;
  // The % 10 keeps this a single decimal digit even for values of 100 or more; 7 gives "07".
  out += static_cast<char>('0' + (value / 10) % 10);
  out += static_cast<char>('0' + value % 10);
  return out;
}

} // namespace

std::int64_t DateTimeExtension::ToTicks(engine::UtcTime time) {
  const std::int64_t sinceEpoch = time.time_since_epoch().count();
  // Compared before adding, so extreme time points cannot overflow.
  if (sinceEpoch < -kEpochTicks) return 0;
  if (sinceEpoch > kMaxTicks - kEpochTicks) return kMaxTicks;
  return sinceEpoch + kEpochTicks;
}

engine::UtcTime DateTimeExtension::FromTicks(std::int64_t ticks) {
  if (ticks < 0) ticks = 0;
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  return engine::UtcTime(engine::Ticks(ticks - kEpochTicks));
}

// Clamped ticks stay below 2^62, so the OR equals an addition and the sign bit stays clear.
std::int64_t DateTimeExtension::ToBinary(engine::UtcTime time) { return ToTicks(time) | kUtcMark; }

std::optional<engine::UtcTime> DateTimeExtension::FromBinary(std::int64_t packed) {
  // Clears both top bits, so the result is never negative and only the upper bound needs a check.
  const std::int64_t ticks = packed & kTicksMask;
  // 62 bits reach past kMaxTicks, and FromTicks would silently clamp such a value to the last date
  // instead of reporting it.
  if (ticks > kMaxTicks) return std::nullopt;
  return FromTicks(ticks);
}

std::string DateTimeExtension::ToUniversalBinaryString(engine::UtcTime time) {
  return InvariantNumber::ToText(ToBinary(time));
}

std::string DateTimeExtension::ToISO8601(engine::UtcTime time) {
  using namespace std::chrono;
  // The round trip clamps the date, so the year has at most four digits and fits the buffer.
  time = FromTicks(ToTicks(time));
  // floor, not truncation, keeps time - day non-negative before 1970: one second before the epoch
  // gives 1969-12-31 and 86399 seconds, printed as 23:59:59.
  const auto day = floor<days>(time);
  const year_month_day date{sys_days(day)};
  const auto secondsOfDay = duration_cast<seconds>(time - day).count();
  char year[8];
  std::snprintf(year, sizeof year, "%04d", static_cast<int>(date.year()));
  return std::string(year) + "-" + TwoDigits(static_cast<unsigned>(date.month())) + "-" +
         TwoDigits(static_cast<unsigned>(date.day())) + " " + TwoDigits(static_cast<unsigned>(secondsOfDay / 3600)) +
         ":" + TwoDigits(static_cast<unsigned>(secondsOfDay / 60 % 60)) + ":" +
         TwoDigits(static_cast<unsigned>(secondsOfDay % 60)) + "+00:00";
}

DayOfWeek DateTimeExtension::GetDayOfWeek(engine::UtcTime time) {
  using namespace std::chrono;
  // c_encoding counts from Sunday = 0, the same numbering as DayOfWeek, so a plain cast is enough.
  return static_cast<DayOfWeek>(weekday(floor<days>(time)).c_encoding());
}

engine::UtcTime DateTimeExtension::StartOfWeek(engine::UtcTime time, DayOfWeek firstDay) {
  using namespace std::chrono;
  // Adding 7 keeps the left side of % positive: Sunday (0) with a Monday (1) start gives 6 days
  // back, and the first day itself gives 0.
  const int back = (7 + static_cast<int>(GetDayOfWeek(time)) - static_cast<int>(firstDay)) % 7;
  return time_point_cast<engine::Ticks>(floor<days>(time) - days(back));
}

std::string DateTimeExtension::ToReadableString(engine::Ticks span) {
  // Only the day part is unbounded, the others are remainders: 93,784 seconds split into 1, 2, 3
  // and 4.
  const std::int64_t ticks = span.count();
  // Integer division truncates toward zero, so each part carries the span's sign.
  const std::int64_t parts[4] = {
      ticks / kTicksPerDay,
      ticks / (3600 * kTicksPerSecond) % 24,
      ticks / (60 * kTicksPerSecond) % 60,
      ticks / kTicksPerSecond % 60,
  };
  static constexpr const char* kFormats[4] = {"{0:0}d ", "{0:0}h ", "{0:0}m ", "{0:0}s "};
  std::string out;
  for (int i = 0; i < 4; ++i) {
    if (parts[i] != 0) out += CompositeFormat::Format(kFormats[i], {FormatArg(static_cast<long long>(parts[i]))});
  }
  return out.empty() ? "0 seconds" : out;
}

} // namespace framework
