#pragma once

#include <memory>

#include "services/ads/AutoReload.h"
#include "services/ads/IRequestStrategy.h"
#include "services/ads/RewardVideoDecorator.h"

namespace services {

// Loads the rewarded video again: once after a failed show or a close, and when its strategy
// says so after a failed load.
class AutoRequestRewardVideo final : public RewardVideoDecorator {
public:
  AutoRequestRewardVideo(std::shared_ptr<IRequestStrategy> requestStrategy,
                         std::shared_ptr<IRewardVideoAdapter> adapter);

  void Load() override;

  IRequestStrategy& RequestStrategy() const { return reload_.Strategy(); }

protected:
  void LoadSucceededHandler() override;
  void LoadFailedHandler(const AdError& error) override;
  void ShowFailedHandler(const AdError& error) override;
  void VideoClosedHandler() override;

private:
  AutoReload reload_;
};

} // namespace services
