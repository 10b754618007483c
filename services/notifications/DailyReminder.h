#pragma once

#include "engine/core/Clock.h"

namespace services {

// When the daily reminder fires: 20:00:00 UTC of the day of `now`, or of the next day
// once that hour has come.
class DailyReminder {
public:
  static constexpr int Hour = 20;
  static engine::UtcTime FireTimeAfter(engine::UtcTime now);
};

} // namespace services
