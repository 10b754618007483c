/*
 * Computes the next daily reminder time from whole UTC days and hours.
 */
#include "services/notifications/DailyReminder.h"

#include <chrono>

namespace services {

engine::UtcTime DailyReminder::FireTimeAfter(engine::UtcTime now) {
  using namespace std::chrono;
  const auto day = floor<days>(now);
  const auto hour = duration_cast<hours>(now - day).count();
  // The hour itself already counts as passed: 19:59:59 gives today, 20:00:00 gives tomorrow.
  const auto date = hour >= Hour ? day + days(1) : day;
  return time_point_cast<engine::Ticks>(date + hours(Hour));
}

} // namespace services
