#pragma once

#include <string_view>

#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/social/SocialSdk.h"

namespace engine::sdk {

// The social stand-in: Init is journaled (sdk "social") and ends at once. Repeated calls are
// journaled too.
class StandInSocialSdk final : public ISocialSdk {
public:
  static constexpr std::string_view JournalName = "social";

  explicit StandInSocialSdk(SdkJournal& journal = SdkJournal::Shared()) : journal_(journal) {}

  void Init() override;
  bool IsInitialized() const override { return initialized_; }

private:
  SdkJournal& journal_;
  bool initialized_ = false;
};

} // namespace engine::sdk
