#pragma once

#include <optional>
#include <string_view>

#include "engine/sdk/ads/AdsSdk.h"
#include "services/ads/AdValues.h"

namespace services {

// Conversions between the mediation SDK's values and the game's.
class IronSourceUtils {
public:
  static constexpr std::string_view UnexpectedMessage = "Unexpected error";
  static constexpr std::string_view ImpressionCurrency = "USD";

  // The game's error for an SDK error: the mapped code with the SDK's description, or
  // Unexpected with UnexpectedMessage for a code outside the mapping.
  static AdError ParseErrorCode(const AdPlacement& placement, const engine::sdk::AdsSdkError& error);
  // Nothing for an SDK code outside the mapping.
  static std::optional<AdErrorCode> MapErrorCode(int sdkCode);
  static engine::sdk::AdsSdkBannerSize ConvertBannerSize(BannerSize size);
  static int ConvertBannerPosition(BannerPosition position);
  static ImpressionData GetImpressionData(const engine::sdk::AdsSdkImpression& impression);
  // Exact ad-unit names; anything else (or nothing) is Unidentified.
  static AdFormat ParseAdFormat(std::optional<std::string_view> adUnit);
};

} // namespace services
