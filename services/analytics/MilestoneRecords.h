/*
 * Defines typed records for milestones and user properties. A caller picks an enum value, or gets
 * one from TryParseMilestone, wraps it in a record and hands it to a tracker, which can read it
 * through Fields(). The enum numbers double as indexes into the name tables in the .cpp, so the
 * two must change together.
 */
#pragma once

#include <string_view>
#include <vector>

#include "services/analytics/AnalyticsRecord.h"

namespace services {

// Milestone names; the numbers are part of the analytics plan.
enum class ML_EVENT_TYPE {
  kp3_force_ad_success_6_s1 = 0,
  kp3_force_ad_success_8_s1 = 1,
  kp3_force_ad_success_10_s1 = 2,
  kp3_force_ad_success_12_s1 = 3,
  kp3_level_up_11_s1 = 4,
  kp3_level_up_16_s1 = 5,
  kp3_level_up_24_s1 = 6,
  kp3_level_up_28_s1 = 7,
  kp3_level_up_30_s1 = 8,
  // The _s1 and plain names are not a fixed distance apart: level 30 goes from 8 to 9, level 28
  // from 7 to 17.
  kp3_level_up_30 = 9,
  kp3_force_ad_success_6 = 10,
  kp3_force_ad_success_8 = 11,
  kp3_force_ad_success_10 = 12,
  kp3_force_ad_success_12 = 13,
  kp3_level_up_11 = 14,
  kp3_level_up_16 = 15,
  kp3_level_up_24 = 16,
  kp3_level_up_28 = 17,
};

// A number outside the table gives AnalyticsNone.
std::string_view AnalyticsText(ML_EVENT_TYPE value);
// The milestone of that name, for callers that build "kp3_level_up_" + level; false for none.
[[nodiscard]] bool TryParseMilestone(std::string_view name, ML_EVENT_TYPE& out);

struct ML_EVENT final : IMachineLearningEventData {
  // A default-made record already names a real milestone, number 0, so set this before logging.
  ML_EVENT_TYPE event_name = ML_EVENT_TYPE::kp3_force_ad_success_6_s1;

  ML_EVENT() = default;
  explicit ML_EVENT(ML_EVENT_TYPE event_name) : event_name(event_name) {}
  std::vector<RecordField> Fields() const override;
};

enum class USER_PROPERTIES_TYPE { unlock_level = 0, hard_currency_current = 1, time_play = 2 };

std::string_view AnalyticsText(USER_PROPERTIES_TYPE value);

struct USER_PROPERTIES final : IUserPropertyData {
  USER_PROPERTIES_TYPE user_properties = USER_PROPERTIES_TYPE::unlock_level;
  std::string value;

  // Leaves value empty; ReflectionTracker refuses an empty name but passes an empty value on.
  USER_PROPERTIES() = default;
  USER_PROPERTIES(USER_PROPERTIES_TYPE user_properties, std::string value)
      : user_properties(user_properties), value(std::move(value)) {}
  std::vector<RecordField> Fields() const override;
};

} // namespace services
