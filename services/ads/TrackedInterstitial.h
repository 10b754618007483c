#pragma once

#include <memory>

#include "services/ads/InterstitialDecorator.h"
#include "services/analytics/IAnalyticTracker.h"

namespace services {

// Logs interstitial shows, load failures and paid impressions, after the outer listeners.
class TrackedInterstitial final : public InterstitialDecorator {
public:
  TrackedInterstitial(std::shared_ptr<IAnalyticTracker> tracker, std::shared_ptr<IInterstitialAdapter> adapter);

protected:
  void ImpressionSuccessHandler(const ImpressionData& data) override;
  void ShowSucceededHandler(const AdPlacement& placement) override;
  void ShowFailedHandler(const AdError& error) override;
  void LoadFailedHandler(const AdError& error) override;

private:
  std::shared_ptr<IAnalyticTracker> tracker_;
};

} // namespace services
