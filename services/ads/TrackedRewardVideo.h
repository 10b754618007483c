#pragma once

#include <memory>

#include "services/ads/RewardVideoDecorator.h"
#include "services/analytics/IAnalyticTracker.h"

namespace services {

// Logs rewards, show and load failures and paid impressions of rewarded videos, after the
// outer listeners.
class TrackedRewardVideo final : public RewardVideoDecorator {
public:
  TrackedRewardVideo(std::shared_ptr<IAnalyticTracker> tracker, std::shared_ptr<IRewardVideoAdapter> adapter);

protected:
  void ImpressionSuccessHandler(const ImpressionData& data) override;
  void RewardHandler(const RewardData& reward) override;
  void ShowFailedHandler(const AdError& error) override;
  void LoadFailedHandler(const AdError& error) override;

private:
  std::shared_ptr<IAnalyticTracker> tracker_;
};

} // namespace services
