/*
 * Translates the mediation SDK's error codes, ad-unit names and impression records into the game's
 * types, and the game's banner settings into the SDK's. The functions hold no state:
 * ParseErrorCode relies on MapErrorCode, and GetImpressionData on ParseAdFormat. Values that are
 * absent or not recognised get a fallback instead of raising an error.
 */
#include "services/ads/IronSourceUtils.h"

namespace services {

using engine::sdk::AdsSdkAdUnit;
using engine::sdk::AdsSdkBannerPosition;
using engine::sdk::AdsSdkBannerSize;

std::optional<AdErrorCode> IronSourceUtils::MapErrorCode(int sdkCode) {
  switch (sdkCode) {
  case 509:
  case 1023: return AdErrorCode::NoAdToShow;
  case 510: return AdErrorCode::ServerResponseFailed;
  case 520: return AdErrorCode::NoInternet;
  case 524: return AdErrorCode::ReachPlacementCapLimit;
  case 526: return AdErrorCode::ReachAdUnitDailyCapLimit;
  case 1022:
  case 1036: return AdErrorCode::CannotShowWhileOtherShowing;
  case 1037: return AdErrorCode::CannotLoadWhileOtherShowing;
  default: return std::nullopt;
  }
}

// An unmapped code loses both its number and the SDK's description: 1023 becomes NoAdToShow with
// the SDK's text, while 999 becomes Unexpected with the fixed message.
AdError IronSourceUtils::ParseErrorCode(const AdPlacement& placement, const engine::sdk::AdsSdkError& error) {
  if (auto code = MapErrorCode(error.code)) return AdError(placement, *code, error.description);
  return AdError(placement, AdErrorCode::Unexpected, std::string(UnexpectedMessage));
}

AdsSdkBannerSize IronSourceUtils::ConvertBannerSize(BannerSize size) {
  switch (size) {
  case BannerSize::Standard: return AdsSdkBannerSize::BANNER;
  case BannerSize::Medium: return AdsSdkBannerSize::RECTANGLE;
  case BannerSize::Large: return AdsSdkBannerSize::LARGE;
  case BannerSize::Smart: return AdsSdkBannerSize::SMART;
  }
  // Reached only by a value outside the four enumerators, such as a cast integer.
  return AdsSdkBannerSize::BANNER;
}

int IronSourceUtils::ConvertBannerPosition(BannerPosition position) {
  return position == BannerPosition::Top ? AdsSdkBannerPosition::Top : AdsSdkBannerPosition::Bottom;
}

AdFormat IronSourceUtils::ParseAdFormat(std::optional<std::string_view> adUnit) {
  if (!adUnit) return AdFormat::Unidentified;
  if (*adUnit == AdsSdkAdUnit::Banner) return AdFormat::Banner;
  if (*adUnit == AdsSdkAdUnit::Interstitial) return AdFormat::Interstitial;
  if (*adUnit == AdsSdkAdUnit::RewardedVideo) return AdFormat::RewardedVideo;
  return AdFormat::Unidentified;
}

ImpressionData IronSourceUtils::GetImpressionData(const engine::sdk::AdsSdkImpression& impression) {
  std::optional<std::string_view> unit;
  if (impression.adUnit) unit = *impression.adUnit;
  // Missing revenue is passed as -1.0, which keeps it distinct from a reported 0. The currency is
  // fixed, not read from the impression.
  return ImpressionData(AdPlatform::IronSource, impression.adNetwork.value_or(""), impression.adUnit.value_or(""),
                        ParseAdFormat(unit), std::string(ImpressionCurrency), impression.revenue.value_or(-1.0));
}

} // namespace services
