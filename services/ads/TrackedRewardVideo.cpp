/*
 * Adds analytics to a rewarded video: four overridden handlers forward through the base class and
 * then log, while the remaining events pass through the decorator unlogged.
 */
#include "services/ads/TrackedRewardVideo.h"

#include "services/ads/AdTracking.h"
#include "services/analytics/NullTracker.h"

namespace services {

TrackedRewardVideo::TrackedRewardVideo(std::shared_ptr<IAnalyticTracker> tracker,
                                       std::shared_ptr<IRewardVideoAdapter> adapter)
    : RewardVideoDecorator(std::move(adapter)), tracker_(tracker ? std::move(tracker) : NullTracker::Instance()) {}

void TrackedRewardVideo::ImpressionSuccessHandler(const ImpressionData& data) {
  RewardVideoDecorator::ImpressionSuccessHandler(data);
  tracker_->LogEvent(AdTracking::Impression(data));
}

// Success is tied to the reward, not to opening or closing: a video closed without a reward logs
// no success. The placement comes from the reward, since this event carries no separate one.
void TrackedRewardVideo::RewardHandler(const RewardData& reward) {
  RewardVideoDecorator::RewardHandler(reward);
  tracker_->LogEvent(
      AdTracking::Status(AdStatusAction::ads_reward, reward.AdPlacement(), AdStatusResult::succeed, YesNo::yes));
}

void TrackedRewardVideo::ShowFailedHandler(const AdError& error) {
  RewardVideoDecorator::ShowFailedHandler(error);
  tracker_->LogEvent(AdTracking::ShowFailure(AdStatusAction::ads_reward, error));
}

void TrackedRewardVideo::LoadFailedHandler(const AdError& error) {
  RewardVideoDecorator::LoadFailedHandler(error);
  tracker_->LogEvent(AdTracking::LoadFailure(AdStatusAction::ads_reward, error));
}

} // namespace services
