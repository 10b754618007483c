#pragma once

#include <memory>
#include <vector>

#include "services/ads/IAdAdapter.h"

namespace services {

// Wraps a banner adapter: operations pass through, and each event of the wrapped adapter
// goes through an overridable handler that re-raises it on this decorator. An override calls
// the base handler first, so the listeners of the outer layers run before its own work.
class BannerDecorator : public IBannerAdapter {
public:
  // A null adapter stands for the shared do-nothing one.
  explicit BannerDecorator(std::shared_ptr<IBannerAdapter> adapter);
  ~BannerDecorator() override;
  BannerDecorator(const BannerDecorator&) = delete;
  BannerDecorator& operator=(const BannerDecorator&) = delete;

  void Load(AdPlacement placement, BannerSize size, BannerPosition position) override;
  void Show() override;
  void Hide() override;

  IBannerAdapter& Adapter() const { return *adapter_; }

protected:
  virtual void ImpressionSuccessHandler(const ImpressionData& data);
  virtual void LoadSucceededHandler(const AdPlacement& placement);
  virtual void LoadFailedHandler(const AdError& error);

  std::shared_ptr<IBannerAdapter> adapter_;

private:
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace services
