/*
 * Checks events and user properties against fixed name and size limits, journals each call whether
 * accepted or not, and keeps the accepted ones in memory for later queries. A call becomes a JSON
 * payload, gets the refusal reason added if a check finds one, is journaled, and only then is
 * stored or dropped with a warning. The checks are static and return the first problem as text, so
 * they can also be used without logging anything.
 */
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"

#include "engine/core/Log.h"

namespace engine::sdk {
namespace {

using Json = nlohmann::ordered_json;

// Plain ASCII ranges, so the locale plays no part and a byte of a multi-byte UTF-8 character
// counts as neither letter nor digit.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A letter first, then letters, digits and underscores; none of the service's own prefixes.
std::optional<std::string> CheckName(std::string_view what, std::string_view name, std::size_t maxLength) {
  // Must come first: front() below needs a non-empty name.
  if (name.empty()) return std::string(what) + " is empty";
  if (name.size() > maxLength) {
    return std::string(what) + " \"" + std::string(name) + "\" is longer than " + std::to_string(maxLength);
  }
  if (!IsLetter(name.front())) return std::string(what) + " \"" + std::string(name) + "\" must start with a letter";
  for (char c : name) {
    if (!IsLetter(c) && !IsDigit(c) && c != '_') {
      return std::string(what) + " \"" + std::string(name) + "\" may hold only letters, digits and underscores";
    }
  }
  for (std::string_view reserved : {"firebase_", "google_", "ga_"}) {
    if (name.starts_with(reserved)) {
      return std::string(what) + " \"" + std::string(name) + "\" uses the reserved prefix " + std::string(reserved);
    }
  }
  return std::nullopt;
}

// Keeps the order given. A repeated key would keep only its last value, so for an event refused
// over a duplicate the reason text, not this object, shows the repeat.
Json ParametersJson(const IAnalyticsSdk::Parameters& parameters) {
  Json out = Json::object();
  for (const auto& [name, value] : parameters)
    out[name] = value;
  return out;
}

} // namespace

std::optional<std::string> StandInAnalyticsSdk::CheckEvent(std::string_view name, const Parameters& parameters) {
  if (auto problem = CheckName("event name", name, MaxEventNameLength)) return problem;
  if (parameters.size() > MaxParameters) return "more than " + std::to_string(MaxParameters) + " parameters";
  // Each key is compared with those before it. The count check above bounds this at 25 * 24 / 2 =
  // 300 comparisons. Lengths are in bytes and the limit itself passes: a value of 100 is accepted,
  // one of 101 is refused.
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const auto& [key, value] = parameters[i];
    if (auto problem = CheckName("parameter name", key, MaxParameterNameLength)) return problem;
    if (value.size() > MaxParameterValueLength) {
      return "the value of parameter \"" + key + "\" is longer than " + std::to_string(MaxParameterValueLength);
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (parameters[j].first == key) return "parameter \"" + key + "\" is given twice";
    }
  }
  return std::nullopt;
}

std::optional<std::string> StandInAnalyticsSdk::CheckUserProperty(std::string_view name, std::string_view value) {
  if (auto problem = CheckName("user property name", name, MaxPropertyNameLength)) return problem;
  if (value.size() > MaxPropertyValueLength) {
    return "the value of user property \"" + std::string(name) + "\" is longer than " +
           std::to_string(MaxPropertyValueLength);
  }
  return std::nullopt;
}

void StandInAnalyticsSdk::LogEvent(std::string_view name, const Parameters& parameters) {
  Json payload{{"name", name}, {"parameters", ParametersJson(parameters)}};
  auto problem = CheckEvent(name, parameters);
  if (problem) payload["refused"] = *problem;
  // Recorded before the refusal returns, so refused events are in the journal too. The entry's
  // time is reused below, which gives the kept event the same time as its journal record.
  const auto& entry = journal_.RecordCall(JournalName, "logEvent", std::move(payload));
  if (problem) {
    Log::Warning("Analytics refuses an event: " + *problem);
    return;
  }
  // Makes room before adding, so the 1025th accepted event pushes out the first.
  if (events_.size() >= KeptEvents) events_.pop_front();
  events_.push_back({std::string(name), parameters, entry.time});
}

void StandInAnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
  Json payload{{"name", name}, {"value", value}};
  auto problem = CheckUserProperty(name, value);
  if (problem) payload["refused"] = *problem;
  journal_.RecordCall(JournalName, "setUserProperty", std::move(payload));
  if (problem) {
    Log::Warning("Analytics refuses a user property: " + *problem);
    return;
  }
  // The map compares with std::less<>, so the lookup takes the string_view as it is and a key
  // string is built only for a new property.
  if (auto it = properties_.find(name); it != properties_.end()) {
    it->second = std::string(value);
  } else {
    properties_.emplace(std::string(name), std::string(value));
  }
}

// Gives copies, oldest first; events already pushed out by newer ones are not found.
std::vector<StandInAnalyticsSdk::LoggedEvent> StandInAnalyticsSdk::EventsNamed(std::string_view name) const {
  std::vector<LoggedEvent> out;
  for (const auto& e : events_) {
    if (e.name == name) out.push_back(e);
  }
  return out;
}

std::optional<std::string> StandInAnalyticsSdk::UserProperty(std::string_view name) const {
  auto it = properties_.find(name);
  if (it == properties_.end()) return std::nullopt;
  return it->second;
}

// Empties only what is kept here; the journal's records stay.
void StandInAnalyticsSdk::Clear() {
  events_.clear();
  properties_.clear();
}

} // namespace engine::sdk
