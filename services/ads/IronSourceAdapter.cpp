/*
 * Ties the ad SDK's start and pause calls to three replaceable format adapters. Each adapter
 * pointer begins at a do-nothing instance and returns to it when set to null, so the getters can
 * dereference without a check.
 */
#include "services/ads/IronSourceAdapter.h"

#include "services/ads/NullAdAdapters.h"

namespace services {

IronSourceAdapter::IronSourceAdapter(std::shared_ptr<engine::sdk::IAdsSdk> sdk, std::string appId)
    : sdk_(std::move(sdk)), appId_(std::move(appId)), banner_(NullBannerAdapter::Instance()),
      interstitial_(NullInterstitialAdapter::Instance()), rewardVideo_(NullRewardVideoAdapter::Instance()) {}

void IronSourceAdapter::Initialize(const std::function<void(bool)>& onComplete) {
  sdk_->Init(appId_);
  sdk_->ShouldTrackNetworkState(true);
  if (onComplete) onComplete(true);
}

void IronSourceAdapter::SetPause(bool pause) { sdk_->OnApplicationPause(pause); }

// A reference taken earlier from Banner() still means the old adapter, and listeners subscribed
// there do not move to the new one.
void IronSourceAdapter::SetBanner(std::shared_ptr<IBannerAdapter> banner) {
  banner_ = banner ? std::move(banner) : NullBannerAdapter::Instance();
}

void IronSourceAdapter::SetInterstitial(std::shared_ptr<IInterstitialAdapter> interstitial) {
  interstitial_ = interstitial ? std::move(interstitial) : NullInterstitialAdapter::Instance();
}

void IronSourceAdapter::SetRewardVideo(std::shared_ptr<IRewardVideoAdapter> rewardVideo) {
  rewardVideo_ = rewardVideo ? std::move(rewardVideo) : NullRewardVideoAdapter::Instance();
}

} // namespace services
