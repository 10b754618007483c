#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::sdk {

// The seam of the analytics SDK: events with text parameters in the order given, and user
// properties. Nothing comes back.
class IAnalyticsSdk {
public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  virtual ~IAnalyticsSdk() = default;
  virtual void LogEvent(std::string_view name, const Parameters& parameters) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

} // namespace engine::sdk
