#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/analytics/AnalyticsSdk.h"

namespace engine::sdk {

// The analytics SDK stand-in: keeps the events it is sent and the user properties it holds,
// and journals every call (sdk "analytics"). It checks names and values as the analytics
// service would: an event or property that the service would refuse is journaled with the
// reason, logged as a warning and not kept. The latest KeptEvents events are kept, so a long
// run does not grow with them.
class StandInAnalyticsSdk final : public IAnalyticsSdk {
public:
  static constexpr std::string_view JournalName = "analytics";
  // The service's limits.
  static constexpr std::size_t MaxEventNameLength = 40;
  static constexpr std::size_t MaxParameters = 25;
  static constexpr std::size_t MaxParameterNameLength = 40;
  static constexpr std::size_t MaxParameterValueLength = 100;
  static constexpr std::size_t MaxPropertyNameLength = 24;
  static constexpr std::size_t MaxPropertyValueLength = 36;
  static constexpr std::size_t KeptEvents = 1024;

  struct LoggedEvent {
    std::string name;
    Parameters parameters;
    UtcTime time{};
  };

  explicit StandInAnalyticsSdk(SdkJournal& journal = SdkJournal::Shared()) : journal_(journal) {}

  void LogEvent(std::string_view name, const Parameters& parameters) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;

  const std::deque<LoggedEvent>& Events() const { return events_; }
  std::vector<LoggedEvent> EventsNamed(std::string_view name) const;
  const std::map<std::string, std::string, std::less<>>& UserProperties() const { return properties_; }
  std::optional<std::string> UserProperty(std::string_view name) const;
  void Clear();

  // Why the service would refuse the event, or nothing when it is acceptable.
  static std::optional<std::string> CheckEvent(std::string_view name, const Parameters& parameters);
  static std::optional<std::string> CheckUserProperty(std::string_view name, std::string_view value);

  SdkJournal& Journal() const { return journal_; }

private:
  SdkJournal& journal_;
  std::deque<LoggedEvent> events_;
  std::map<std::string, std::string, std::less<>> properties_;
};

} // namespace engine::sdk
