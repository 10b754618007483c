#pragma once

#include <memory>

#include "services/ads/AutoReload.h"
#include "services/ads/IRequestStrategy.h"
#include "services/ads/InterstitialDecorator.h"

namespace services {

// Loads the interstitial again: once after a failed show or a close, and when its strategy
// says so after a failed load.
class AutoRequestInterstitial final : public InterstitialDecorator {
public:
  AutoRequestInterstitial(std::shared_ptr<IRequestStrategy> requestStrategy,
                          std::shared_ptr<IInterstitialAdapter> adapter);

  void Load() override;

  IRequestStrategy& RequestStrategy() const { return reload_.Strategy(); }

protected:
  void LoadSucceededHandler() override;
  void LoadFailedHandler(const AdError& error) override;
  void ShowFailedHandler(const AdError& error) override;
  void ClosedHandler() override;

private:
  AutoReload reload_;
};

} // namespace services
