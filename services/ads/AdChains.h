#pragma once

#include <memory>

#include "engine/sdk/ads/AdsSdk.h"
#include "services/ads/AutoRequestBanner.h"
#include "services/ads/AutoRequestInterstitial.h"
#include "services/ads/AutoRequestRewardVideo.h"
#include "services/analytics/IAnalyticTracker.h"

namespace services {

class IronSourceAdapter;

// The three adapter chains the game shows ads through, outermost first:
//   AutoRequest<format>(strategy) over Tracked<format>(tracker) over IronSource<format>.
// The interstitial and the rewarded video share `adStrategy`; the banner uses `bannerStrategy`,
// which may be that same one: each format retries only its own failed loads.
struct AdChains {
  std::shared_ptr<AutoRequestBanner> banner;
  std::shared_ptr<AutoRequestInterstitial> interstitial;
  std::shared_ptr<AutoRequestRewardVideo> rewardVideo;

  static AdChains Build(const std::shared_ptr<engine::sdk::IAdsSdk>& sdk,
                        const std::shared_ptr<IAnalyticTracker>& tracker,
                        const std::shared_ptr<IRequestStrategy>& adStrategy,
                        const std::shared_ptr<IRequestStrategy>& bannerStrategy);
  // Puts the outermost decorators into the facade.
  void InstallInto(IronSourceAdapter& facade) const;
};

} // namespace services
