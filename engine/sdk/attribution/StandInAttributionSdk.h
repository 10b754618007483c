#pragma once

#include <string_view>

#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/attribution/AttributionSdk.h"

namespace engine::sdk {

// The attribution stand-in: it only journals (sdk "attribution") that it was started and
// how, with the token's shape instead of the token. A token that is not 12 lower-case
// letters or digits is refused with an error, as the real SDK refuses to start.
class StandInAttributionSdk final : public IAttributionSdk {
public:
  static constexpr std::string_view JournalName = "attribution";

  explicit StandInAttributionSdk(SdkJournal& journal = SdkJournal::Shared()) : journal_(journal) {}

  void Start(const AttributionConfig& config) override;
  bool IsStarted() const override { return started_; }

  static bool IsValidAppToken(std::string_view token);

private:
  SdkJournal& journal_;
  bool started_ = false;
};

} // namespace engine::sdk
