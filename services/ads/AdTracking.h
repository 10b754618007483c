#pragma once

#include "services/ads/AdValues.h"
#include "services/analytics/FeatureRecords.h"

namespace services {

// The analytics records of the tracked ad adapters.
struct AdTracking {
  // Codes below CannotShowWhileOtherShowing (no fill, server, network, unknown) count as
  // having no internet.
  static YesNo InternetByErrorCode(AdErrorCode code);
  static Feature_AD_STATUS Status(AdStatusAction action, const AdPlacement& placement, AdStatusResult result,
                                  YesNo internet);
  static Feature_AD_STATUS LoadFailure(AdStatusAction action, const AdError& error);
  static Feature_AD_STATUS ShowFailure(AdStatusAction action, const AdError& error);
  static Feature_AD_IMPRESSION Impression(const ImpressionData& data);
};

} // namespace services
