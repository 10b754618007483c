#pragma once

#include <memory>

#include "services/ads/IRequestStrategy.h"
#include "services/ads/RewardVideoDecorator.h"

namespace services {

// Loads the rewarded video again at once after a failed show or a close, and counts load
// failures and successes on its strategy (it does not listen to the strategy).
class AutoRequestRewardVideo final : public RewardVideoDecorator {
public:
  AutoRequestRewardVideo(std::shared_ptr<IRequestStrategy> requestStrategy,
                         std::shared_ptr<IRewardVideoAdapter> adapter);

  IRequestStrategy& RequestStrategy() const { return *requestStrategy_; }

protected:
  void LoadSucceededHandler() override;
  void LoadFailedHandler(const AdError& error) override;
  void ShowFailedHandler(const AdError& error) override;
  void VideoClosedHandler() override;

private:
  std::shared_ptr<IRequestStrategy> requestStrategy_;
};

} // namespace services
