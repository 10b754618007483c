#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace services {

// One field of an analytics record: its name as the service receives it, and its value as
// text (an enumeration value by its name; empty for an unset text).
struct RecordField {
  std::string_view name;
  std::string value;
};

// The text sent for an enumeration value that was never set.
inline constexpr std::string_view AnalyticsNone = "NONE";

// A record lists its fields in declaration order; the tracker turns them into one call.
class IAnalyticsRecord {
public:
  virtual ~IAnalyticsRecord() = default;
  virtual std::vector<RecordField> Fields() const = 0;
};

// An event: its first field, "eventName", names the event.
class IEventData : public IAnalyticsRecord {};
// A milestone: named by its one field, sent without parameters.
class IMachineLearningEventData : public IAnalyticsRecord {};
// A user property: named by its first field and set to its second.
class IUserPropertyData : public IAnalyticsRecord {};

} // namespace services
