#pragma once

#include <memory>
#include <vector>

#include "engine/sdk/ads/AdsSdk.h"
#include "services/ads/IAdAdapter.h"

namespace services {

// The rewarded video over the mediation SDK. The SDK fetches videos by itself, so Load does
// nothing; a reward carries the request of the last Show, whatever placement the SDK reports.
class IronSourceRewardVideo final : public IRewardVideoAdapter {
public:
  explicit IronSourceRewardVideo(std::shared_ptr<engine::sdk::IAdsSdk> sdk);

  bool IsReady() const override;
  void Load() override {}
  void Show(RewardData rewardData) override;

  const RewardData& LastKnownReward() const { return lastKnownReward_; }

private:
  std::shared_ptr<engine::sdk::IAdsSdk> sdk_;
  RewardData lastKnownReward_;
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace services
