/*
 * Declares the layer that interstitial decorators build on. Derived classes change behaviour by
 * overriding an operation or an event handler, and whatever they leave alone passes straight
 * through.
 */
#pragma once

#include <memory>
#include <vector>

#include "services/ads/IAdAdapter.h"

namespace services {

// Wraps an interstitial adapter; see BannerDecorator.
class InterstitialDecorator : public IInterstitialAdapter {
public:
  explicit InterstitialDecorator(std::shared_ptr<IInterstitialAdapter> adapter);
  ~InterstitialDecorator() override;
  InterstitialDecorator(const InterstitialDecorator&) = delete;
  InterstitialDecorator& operator=(const InterstitialDecorator&) = delete;

  // Asked of the wrapped adapter on every call; no ready state is kept here.
  bool IsReady() const override { return adapter_->IsReady(); }
  void Load() override;
  void Show(AdPlacement placement) override;

  IInterstitialAdapter& Adapter() const { return *adapter_; }

protected:
  virtual void ClosedHandler();
  virtual void LoadSucceededHandler();
  virtual void ImpressionSuccessHandler(const ImpressionData& data);
  virtual void ShowSucceededHandler(const AdPlacement& placement);
  virtual void ShowFailedHandler(const AdError& error);
  virtual void LoadFailedHandler(const AdError& error);

  std::shared_ptr<IInterstitialAdapter> adapter_;

private:
  // Must stay declared after adapter_, so that the subscriptions end before the adapter is
  // released.
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace services
