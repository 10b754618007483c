/*
 * Answers the time from one shared state in one of three modes: the system clock, a fixed start
 * plus the seconds added to it, or a caller's function. Each switch of mode replaces the whole
 * state, so no offset or function of the previous mode lingers. The text conversions do not touch
 * that state. Reading keeps fractions down to one tick, while writing drops them, so a round trip
 * through text can lose part of a second.
 */
#include "engine/core/Clock.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {
struct ClockState {
  enum class Mode { System, Fixed, Source } mode = Mode::System;
  UtcTime fixed{};
  double fixedOffset = 0;
  std::function<UtcTime()> source;
};
ClockState& S() {
  static ClockState s;
  return s;
}

[[nodiscard]] bool ReadInt(std::string_view text, std::size_t pos, std::size_t len, int& out) {
  if (pos + len > text.size()) return false;
  // from_chars alone would accept a leading minus sign, so each character must be a digit first.
  for (std::size_t i = pos; i < pos + len; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  auto r = std::from_chars(text.data() + pos, text.data() + pos + len, out);
  return r.ec == std::errc{} && r.ptr == text.data() + pos + len;
}
} // namespace

UtcTime Clock::UtcNow() {
  auto& s = S();
  switch (s.mode) {
  case ClockState::Mode::System: return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
  // The offset is summed in seconds and rounded to ticks only here, so the rounding of many small
  // frames does not add up. An offset of 1.5 becomes 15,000,000 ticks.
  case ClockState::Mode::Fixed: return s.fixed + Ticks(static_cast<std::int64_t>(std::llround(s.fixedOffset * 1e7)));
  case ClockState::Mode::Source: return s.source();
  }
  return {};
}

void Clock::UseSystem() { S() = ClockState{}; }

void Clock::SetFixed(UtcTime start) {
  S() = ClockState{};
  S().mode = ClockState::Mode::Fixed;
  S().fixed = start;
}

void Clock::SetSource(std::function<UtcTime()> source) {
  if (!source) {
    UseSystem();
    return;
  }
  S() = ClockState{};
  S().mode = ClockState::Mode::Source;
  S().source = std::move(source);
}

void Clock::Advance(double seconds) {
  // Zero, negative and NaN steps are ignored, so a fixed clock does not run backwards.
  if (S().mode == ClockState::Mode::Fixed && seconds > 0) S().fixedOffset += seconds;
}

std::optional<UtcTime> Clock::ParseIso8601(std::string_view text) {
  int y, mo, d, h, mi, sec;
  // The length is tested first because the fixed positions after it are read without a check.
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  if (!ReadInt(text, 0, 4, y) || !ReadInt(text, 5, 2, mo) || !ReadInt(text, 8, 2, d) || !ReadInt(text, 11, 2, h) ||
      !ReadInt(text, 14, 2, mi) || !ReadInt(text, 17, 2, sec))
    return std::nullopt;
  std::size_t pos = 19;
  std::int64_t fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // Digits past the seventh are smaller than a tick and are skipped, not rounded; missing ones
      // are filled with zeros below. So ".5" becomes 5,000,000 ticks, half a second.
      if (digits < 7) {
        fraction = fraction * 10 + (text[pos] - '0');
        ++digits;
      }
      ++pos;
    }
    if (digits == 0) return std::nullopt;
    for (; digits < 7; ++digits)
      fraction *= 10;
  }
  if (pos < text.size() && text[pos] == 'Z') ++pos;
  if (pos != text.size()) return std::nullopt;
  using namespace std::chrono;
  year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() knows month lengths and leap years, so 30 February is refused.
  if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
  auto t = sys_days{ymd} + hours{h} + minutes{mi} + seconds{sec};
  return time_point_cast<Ticks>(t) + Ticks(fraction);
}

std::string Clock::FormatIso8601(UtcTime time) {
  using namespace std::chrono;
  // floor rounds toward the past, so the rest is not negative before 1970 either: one second
  // before the epoch gives 31 December 1969 and 23:59:59.
  auto day = floor<days>(time);
  year_month_day ymd{day};
  auto rest = time - day;
  auto h = duration_cast<hours>(rest);
  rest -= h;
  auto m = duration_cast<minutes>(rest);
  rest -= m;
  auto s = duration_cast<seconds>(rest);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(h.count()),
                static_cast<int>(m.count()), static_cast<int>(s.count()));
  return buf;
}

} // namespace engine
