/*
 * Adds analytics to a banner by overriding three decorator handlers: each forwards the event
 * through the base class, then logs a record built by AdTracking.
 */
#include "services/ads/TrackedBanner.h"

#include "services/ads/AdTracking.h"
#include "services/analytics/NullTracker.h"

namespace services {

// While the base constructor runs, virtual calls still reach the base handlers, so an event raised
// then is forwarded but not logged.
TrackedBanner::TrackedBanner(std::shared_ptr<IAnalyticTracker> tracker, std::shared_ptr<IBannerAdapter> adapter)
    : BannerDecorator(std::move(adapter)), tracker_(tracker ? std::move(tracker) : NullTracker::Instance()) {}

void TrackedBanner::ImpressionSuccessHandler(const ImpressionData& data) {
  BannerDecorator::ImpressionSuccessHandler(data);
  tracker_->LogEvent(AdTracking::Impression(data));
}

void TrackedBanner::LoadSucceededHandler(const AdPlacement& placement) {
  BannerDecorator::LoadSucceededHandler(placement);
  tracker_->LogEvent(AdTracking::Status(AdStatusAction::banner, placement, AdStatusResult::succeed, YesNo::yes));
}

void TrackedBanner::LoadFailedHandler(const AdError& error) {
  BannerDecorator::LoadFailedHandler(error);
  tracker_->LogEvent(AdTracking::LoadFailure(AdStatusAction::banner, error));
}

} // namespace services
