/*
 * Adds analytics to an interstitial: the overridden handlers forward through the base class first,
 * then log what AdTracking builds from the event's data.
 */
#include "services/ads/TrackedInterstitial.h"

#include "services/ads/AdTracking.h"
#include "services/analytics/NullTracker.h"

namespace services {

TrackedInterstitial::TrackedInterstitial(std::shared_ptr<IAnalyticTracker> tracker,
                                         std::shared_ptr<IInterstitialAdapter> adapter)
    : InterstitialDecorator(std::move(adapter)), tracker_(tracker ? std::move(tracker) : NullTracker::Instance()) {}

void TrackedInterstitial::ImpressionSuccessHandler(const ImpressionData& data) {
  InterstitialDecorator::ImpressionSuccessHandler(data);
  tracker_->LogEvent(AdTracking::Impression(data));
}

// Success is recorded when the ad is shown. There is no override for a successful load, so that
// event is not logged here.
void TrackedInterstitial::ShowSucceededHandler(const AdPlacement& placement) {
  InterstitialDecorator::ShowSucceededHandler(placement);
  tracker_->LogEvent(AdTracking::Status(AdStatusAction::force_ads, placement, AdStatusResult::succeed, YesNo::yes));
}

void TrackedInterstitial::ShowFailedHandler(const AdError& error) {
  InterstitialDecorator::ShowFailedHandler(error);
  tracker_->LogEvent(AdTracking::ShowFailure(AdStatusAction::force_ads, error));
}

// Shares the force_ads action with a failed show; only the AdTracking builder called differs
// between the two.
void TrackedInterstitial::LoadFailedHandler(const AdError& error) {
  InterstitialDecorator::LoadFailedHandler(error);
  tracker_->LogEvent(AdTracking::LoadFailure(AdStatusAction::force_ads, error));
}

} // namespace services
