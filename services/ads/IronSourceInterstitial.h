#pragma once

#include <memory>
#include <vector>

#include "engine/sdk/ads/AdsSdk.h"
#include "services/ads/IAdAdapter.h"

namespace services {

// The interstitial over the mediation SDK; its events carry the placement of the last Show.
class IronSourceInterstitial final : public IInterstitialAdapter {
public:
  explicit IronSourceInterstitial(std::shared_ptr<engine::sdk::IAdsSdk> sdk);

  bool IsReady() const override;
  void Load() override;
  void Show(AdPlacement placement) override;

  const AdPlacement& LastKnownPlacement() const { return lastKnownPlacement_; }

private:
  std::shared_ptr<engine::sdk::IAdsSdk> sdk_;
  AdPlacement lastKnownPlacement_;
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace services
