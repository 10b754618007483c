/*
 * Turns milestone and user-property enums into the names sent to analytics, and milestone names
 * back into enums. Both milestone directions share one table, indexed by enum value. Each record's
 * Fields() puts the name first, where ReflectionTracker looks for it.
 */
#include "services/analytics/MilestoneRecords.h"

#include <array>
#include <string>

namespace services {
namespace {

// An entry's position must equal its ML_EVENT_TYPE number: index 9 is "kp3_level_up_30", so
// sorting or inserting entries would send wrong names.
constexpr std::array<std::string_view, 18> kMilestoneNames{
    "kp3_force_ad_success_6_s1",
    "kp3_force_ad_success_8_s1",
    "kp3_force_ad_success_10_s1",
    "kp3_force_ad_success_12_s1",
    "kp3_level_up_11_s1",
    "kp3_level_up_16_s1",
    "kp3_level_up_24_s1",
    "kp3_level_up_28_s1",
    "kp3_level_up_30_s1",
    "kp3_level_up_30",
    "kp3_force_ad_success_6",
    "kp3_force_ad_success_8",
    "kp3_force_ad_success_10",
    "kp3_force_ad_success_12",
    "kp3_level_up_11",
    "kp3_level_up_16",
    "kp3_level_up_24",
    "kp3_level_up_28",
};

constexpr std::array<std::string_view, 3> kPropertyNames{"unlock_level", "hard_currency_current", "time_play"};

} // namespace

std::string_view AnalyticsText(ML_EVENT_TYPE value) {
  // A negative number wraps to a huge index, so one comparison rejects both ends.
  const auto index = static_cast<std::size_t>(value);
  return index < kMilestoneNames.size() ? kMilestoneNames[index] : AnalyticsNone;
}

bool TryParseMilestone(std::string_view name, ML_EVENT_TYPE& out) {
  for (std::size_t i = 0; i < kMilestoneNames.size(); ++i) {
    if (kMilestoneNames[i] == name) {
      out = static_cast<ML_EVENT_TYPE>(i);
      return true;
    }
  }
  // On failure out keeps whatever it held.
  return false;
}

std::vector<RecordField> ML_EVENT::Fields() const { return {{"event_name", std::string(AnalyticsText(event_name))}}; }

std::string_view AnalyticsText(USER_PROPERTIES_TYPE value) {
  const auto index = static_cast<std::size_t>(value);
  return index < kPropertyNames.size() ? kPropertyNames[index] : AnalyticsNone;
}

// ReflectionTracker takes the name from the first field and the value from the second, so the
// order matters.
std::vector<RecordField> USER_PROPERTIES::Fields() const {
  return {{"user_properties", std::string(AnalyticsText(user_properties))}, {"value", value}};
}

} // namespace services
