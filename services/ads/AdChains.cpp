/*
 * Builds one chain of ad adapters per format, each wrapping the SDK adapter in a tracker and the
 * tracker in a request strategy, and hands the outermost layers to the facade.
 */
#include "services/ads/AdChains.h"

#include "services/ads/IronSourceAdapter.h"
#include "services/ads/IronSourceBanner.h"
#include "services/ads/IronSourceInterstitial.h"
#include "services/ads/IronSourceRewardVideo.h"
#include "services/ads/TrackedBanner.h"
#include "services/ads/TrackedInterstitial.h"
#include "services/ads/TrackedRewardVideo.h"

namespace services {

AdChains AdChains::Build(const std::shared_ptr<engine::sdk::IAdsSdk>& sdk,
                         const std::shared_ptr<IAnalyticTracker>& tracker,
                         const std::shared_ptr<IRequestStrategy>& adStrategy,
                         const std::shared_ptr<IRequestStrategy>& bannerStrategy) {
  AdChains chains;
  // Built from the inside out: the SDK adapter is made first and owned by the tracker's layer,
  // which the requesting layer owns in turn. All three chains share one SDK and one tracker.
  chains.banner = std::make_shared<AutoRequestBanner>(
      bannerStrategy, std::make_shared<TrackedBanner>(tracker, std::make_shared<IronSourceBanner>(sdk)));
  chains.interstitial = std::make_shared<AutoRequestInterstitial>(
      adStrategy, std::make_shared<TrackedInterstitial>(tracker, std::make_shared<IronSourceInterstitial>(sdk)));
  chains.rewardVideo = std::make_shared<AutoRequestRewardVideo>(
      adStrategy, std::make_shared<TrackedRewardVideo>(tracker, std::make_shared<IronSourceRewardVideo>(sdk)));
  return chains;
}

// Passes the shared pointers without giving them up, so this value still refers to the same chains
// afterwards.
void AdChains::InstallInto(IronSourceAdapter& facade) const {
  facade.SetBanner(banner);
  facade.SetInterstitial(interstitial);
  facade.SetRewardVideo(rewardVideo);
}

} // namespace services
