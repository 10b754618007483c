/*
 * Gives the ad enums their text names and formats a paid impression as one line of text.
 */
#include "services/ads/AdValues.h"

#include "framework/utils/InvariantNumber.h"

namespace services {

std::string_view AdErrorCodeName(AdErrorCode code) {
  // Without a default case, a compiler can warn when a new enumerator is left out here.
  switch (code) {
  case AdErrorCode::Unexpected: return "Unexpected";
  case AdErrorCode::NoAdToShow: return "NoAdToShow";
  case AdErrorCode::ServerResponseFailed: return "ServerResponseFailed";
  case AdErrorCode::NoInternet: return "NoInternet";
  case AdErrorCode::CannotShowWhileOtherShowing: return "CannotShowWhileOtherShowing";
  case AdErrorCode::CannotLoadWhileOtherShowing: return "CannotLoadWhileOtherShowing";
  case AdErrorCode::ReachPlacementCapLimit: return "ReachPlacementCapLimit";
  case AdErrorCode::ReachAdUnitDailyCapLimit: return "ReachAdUnitDailyCapLimit";
  }
  // Reached by a number outside the enum: a code of 8 matches no case and is named "Unexpected".
  return "Unexpected";
}

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
  case AdFormat::Unidentified: return "Unidentified";
  case AdFormat::Banner: return "Banner";
  case AdFormat::Interstitial: return "Interstitial";
  case AdFormat::RewardedVideo: return "RewardedVideo";
  }
  return "Unidentified";
}

std::string_view AdPlatformName(AdPlatform platform) {
  switch (platform) {
  case AdPlatform::Unidentified: return "Unidentified";
  case AdPlatform::IronSource: return "IronSource";
  case AdPlatform::Max: return "Max";
  case AdPlatform::Admob: return "Admob";
  }
  return "Unidentified";
}

std::string ImpressionData::ToString() const {
  // Empty fields keep their separators, so a default impression has three spaces before
  // "Unidentified". The format name is a view and is turned into a string because the
  // concatenation needs one.
  return "Impression data: " + adNetwork_ + " " + adUnit_ + " " + std::string(AdFormatName(adFormat_)) + " " +
         framework::InvariantNumber::ToText(revenue_) + " " + currency_;
}

} // namespace services
