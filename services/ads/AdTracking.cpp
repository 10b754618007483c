/*
 * Turns ad outcomes into analytics records, with load and show failures both built through Status
 * and paid impressions copied field by field.
 */
#include "services/ads/AdTracking.h"

#include "framework/utils/InvariantNumber.h"

namespace services {

YesNo AdTracking::InternetByErrorCode(AdErrorCode code) {
  // Compares the numeric codes, so the enum's order matters: NoInternet is 3, below 4, and gives
  // no; ReachPlacementCapLimit is 6 and gives yes.
  return static_cast<int>(code) < static_cast<int>(AdErrorCode::CannotShowWhileOtherShowing) ? YesNo::no : YesNo::yes;
}

Feature_AD_STATUS AdTracking::Status(AdStatusAction action, const AdPlacement& placement, AdStatusResult result,
                                     YesNo internet) {
  return Feature_AD_STATUS(action, placement.location(), result, internet);
}

Feature_AD_STATUS AdTracking::LoadFailure(AdStatusAction action, const AdError& error) {
  return Status(action, error.Placement(), AdStatusResult::fail, InternetByErrorCode(error.ErrorCode()));
}

// A failed show reports no for internet whatever its error code; only a failed load derives the
// flag from the code.
Feature_AD_STATUS AdTracking::ShowFailure(AdStatusAction action, const AdError& error) {
  return Status(action, error.Placement(), AdStatusResult::fail, YesNo::no);
}

Feature_AD_IMPRESSION AdTracking::Impression(const ImpressionData& data) {
  Feature_AD_IMPRESSION record;
  record.ad_platform = std::string(AdPlatformName(data.AdPlatform()));
  record.ad_source = data.AdNetwork();
  record.ad_unit_name = data.AdUnit();
  record.ad_format = std::string(AdFormatName(data.AdFormat()));
  record.currency = data.Currency();
  // The record carries the revenue as text, in the same form ImpressionData::ToString gives it.
  record.value = framework::InvariantNumber::ToText(data.Revenue());
  return record;
}

} // namespace services
