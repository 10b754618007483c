#pragma once

#include <memory>
#include <vector>

#include "engine/sdk/ads/AdsSdk.h"
#include "services/ads/IAdAdapter.h"

namespace services {

// The banner over the mediation SDK. The SDK's banner calls take no handle and no placement:
// the placement of the last Load is what the events carry.
class IronSourceBanner final : public IBannerAdapter {
public:
  explicit IronSourceBanner(std::shared_ptr<engine::sdk::IAdsSdk> sdk);

  void Load(AdPlacement placement, BannerSize size, BannerPosition position) override;
  void Show() override;
  void Hide() override;

  const AdPlacement& LastKnownPlacement() const { return lastKnownPlacement_; }

private:
  std::shared_ptr<engine::sdk::IAdsSdk> sdk_;
  AdPlacement lastKnownPlacement_;
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace services
