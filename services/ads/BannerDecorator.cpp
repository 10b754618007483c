/*
 * Forwards banner calls inward to the wrapped adapter and its events outward through virtual
 * handlers. Without an override, a handler just raises the same event on this object, so
 * decorators can be stacked and listeners need only the outermost one.
 */
#include "services/ads/BannerDecorator.h"

#include "services/ads/NullAdAdapters.h"

namespace services {

BannerDecorator::BannerDecorator(std::shared_ptr<IBannerAdapter> adapter)
    : adapter_(adapter ? std::move(adapter) : NullBannerAdapter::Instance()) {
  // The handlers are looked up when an event comes, after construction has finished.
  subscriptions_.push_back(adapter_->OnLoadFailed.Subscribe([this](const AdError& e) { LoadFailedHandler(e); }));
  // Subscribes through adapter_, since the parameter may have been moved from.
  subscriptions_.push_back(
      adapter_->OnLoadSucceeded.Subscribe([this](const AdPlacement& p) { LoadSucceededHandler(p); }));
  subscriptions_.push_back(
      adapter_->OnImpressionSuccess.Subscribe([this](const ImpressionData& d) { ImpressionSuccessHandler(d); }));
}

// subscriptions_ is declared after adapter_ and so destroyed first, while the adapter is still
// held.
BannerDecorator::~BannerDecorator() = default;

void BannerDecorator::Load(AdPlacement placement, BannerSize size, BannerPosition position) {
  adapter_->Load(std::move(placement), size, position);
}
void BannerDecorator::Show() { adapter_->Show(); }
void BannerDecorator::Hide() { adapter_->Hide(); }

void BannerDecorator::ImpressionSuccessHandler(const ImpressionData& data) { OnImpressionSuccess.Invoke(data); }
void BannerDecorator::LoadSucceededHandler(const AdPlacement& placement) { OnLoadSucceeded.Invoke(placement); }
void BannerDecorator::LoadFailedHandler(const AdError& error) { OnLoadFailed.Invoke(error); }

} // namespace services
