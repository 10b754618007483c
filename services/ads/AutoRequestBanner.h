#pragma once

#include <memory>

#include "services/ads/BannerDecorator.h"
#include "services/ads/IRequestStrategy.h"

namespace services {

// Counts banner failures and successes on its strategy. It does not listen to the strategy,
// so nothing here loads the banner again.
class AutoRequestBanner final : public BannerDecorator {
public:
  AutoRequestBanner(std::shared_ptr<IRequestStrategy> requestStrategy, std::shared_ptr<IBannerAdapter> adapter);

  IRequestStrategy& RequestStrategy() const { return *requestStrategy_; }

protected:
  void LoadSucceededHandler(const AdPlacement& placement) override;
  void LoadFailedHandler(const AdError& error) override;

private:
  std::shared_ptr<IRequestStrategy> requestStrategy_;
};

} // namespace services
