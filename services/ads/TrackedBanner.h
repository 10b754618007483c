#pragma once

#include <memory>

#include "services/ads/BannerDecorator.h"
#include "services/analytics/IAnalyticTracker.h"

namespace services {

// Logs banner loads and paid impressions, after the outer listeners have run.
class TrackedBanner final : public BannerDecorator {
public:
  // A null tracker stands for the shared do-nothing one.
  TrackedBanner(std::shared_ptr<IAnalyticTracker> tracker, std::shared_ptr<IBannerAdapter> adapter);

protected:
  void ImpressionSuccessHandler(const ImpressionData& data) override;
  void LoadSucceededHandler(const AdPlacement& placement) override;
  void LoadFailedHandler(const AdError& error) override;

private:
  std::shared_ptr<IAnalyticTracker> tracker_;
};

} // namespace services
