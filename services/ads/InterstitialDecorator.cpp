/*
 * Relays interstitial calls to the wrapped adapter and brings its events back out. Each event
 * takes the same path: the subscription calls a virtual handler, and the base handler raises the
 * event of the same name here. A derived class can therefore act around an event without
 * subscribing itself.
 */
#include "services/ads/InterstitialDecorator.h"

#include "services/ads/NullAdAdapters.h"

namespace services {

// A null adapter becomes the shared do-nothing one, so adapter_ can be used without a check.
InterstitialDecorator::InterstitialDecorator(std::shared_ptr<IInterstitialAdapter> adapter)
    : adapter_(adapter ? std::move(adapter) : NullInterstitialAdapter::Instance()) {
  subscriptions_.push_back(adapter_->OnLoadFailed.Subscribe([this](const AdError& e) { LoadFailedHandler(e); }));
  subscriptions_.push_back(adapter_->OnShowFailed.Subscribe([this](const AdError& e) { ShowFailedHandler(e); }));
  subscriptions_.push_back(
      adapter_->OnShowSucceeded.Subscribe([this](const AdPlacement& p) { ShowSucceededHandler(p); }));
  subscriptions_.push_back(
      adapter_->OnImpressionSuccess.Subscribe([this](const ImpressionData& d) { ImpressionSuccessHandler(d); }));
  subscriptions_.push_back(adapter_->OnLoadSucceeded.Subscribe([this] { LoadSucceededHandler(); }));
  subscriptions_.push_back(adapter_->OnClosed.Subscribe([this] { ClosedHandler(); }));
}

InterstitialDecorator::~InterstitialDecorator() = default;

void InterstitialDecorator::Load() { adapter_->Load(); }
void InterstitialDecorator::Show(AdPlacement placement) { adapter_->Show(std::move(placement)); }

// An override that leaves out the base call hides the event from the listeners of this decorator.
void InterstitialDecorator::ClosedHandler() { OnClosed.Invoke(); }
void InterstitialDecorator::LoadSucceededHandler() { OnLoadSucceeded.Invoke(); }
void InterstitialDecorator::ImpressionSuccessHandler(const ImpressionData& data) { OnImpressionSuccess.Invoke(data); }
void InterstitialDecorator::ShowSucceededHandler(const AdPlacement& placement) { OnShowSucceeded.Invoke(placement); }
void InterstitialDecorator::ShowFailedHandler(const AdError& error) { OnShowFailed.Invoke(error); }
void InterstitialDecorator::LoadFailedHandler(const AdError& error) { OnLoadFailed.Invoke(error); }

} // namespace services
