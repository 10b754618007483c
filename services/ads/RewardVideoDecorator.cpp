/*
 * Passes commands inward and events outward around a rewarded-video adapter. Load and Show go
 * straight to the wrapped adapter; each of its events reaches a virtual handler here, whose base
 * version raises the same event on the decorator. Subclasses add behaviour by overriding a handler
 * and calling the base version to keep the event flowing.
 */
#include "services/ads/RewardVideoDecorator.h"

#include "services/ads/NullAdAdapters.h"

namespace services {

// A null adapter is replaced before the body runs, so the subscriptions below have an object to
// attach to.
RewardVideoDecorator::RewardVideoDecorator(std::shared_ptr<IRewardVideoAdapter> adapter)
    : adapter_(adapter ? std::move(adapter) : NullRewardVideoAdapter::Instance()) {
  // The lambdas go through the virtual handlers instead of raising the outer events directly; that
  // is what lets an override see the event.
  subscriptions_.push_back(adapter_->OnShowFailed.Subscribe([this](const AdError& e) { ShowFailedHandler(e); }));
  subscriptions_.push_back(adapter_->OnVideoOpened.Subscribe([this] { VideoOpenedHandler(); }));
  subscriptions_.push_back(adapter_->OnVideoClosed.Subscribe([this] { VideoClosedHandler(); }));
  subscriptions_.push_back(adapter_->OnRewarded.Subscribe([this](const RewardData& r) { RewardHandler(r); }));
  subscriptions_.push_back(adapter_->OnLoadFailed.Subscribe([this](const AdError& e) { LoadFailedHandler(e); }));
  subscriptions_.push_back(adapter_->OnLoadSucceeded.Subscribe([this] { LoadSucceededHandler(); }));
  subscriptions_.push_back(adapter_->OnVideoClicked.Subscribe([this] { VideoClickHandler(); }));
  subscriptions_.push_back(
      adapter_->OnImpressionSuccess.Subscribe([this](const ImpressionData& d) { ImpressionSuccessHandler(d); }));
}

// Members are destroyed in reverse order of declaration, so the subscriptions go before this
// object's reference to the adapter.
RewardVideoDecorator::~RewardVideoDecorator() = default;

void RewardVideoDecorator::Load() { adapter_->Load(); }
void RewardVideoDecorator::Show(RewardData rewardData) { adapter_->Show(std::move(rewardData)); }

void RewardVideoDecorator::LoadSucceededHandler() { OnLoadSucceeded.Invoke(); }
void RewardVideoDecorator::ImpressionSuccessHandler(const ImpressionData& data) { OnImpressionSuccess.Invoke(data); }
void RewardVideoDecorator::VideoClickHandler() { OnVideoClicked.Invoke(); }
void RewardVideoDecorator::LoadFailedHandler(const AdError& error) { OnLoadFailed.Invoke(error); }
void RewardVideoDecorator::RewardHandler(const RewardData& reward) { OnRewarded.Invoke(reward); }
void RewardVideoDecorator::VideoClosedHandler() { OnVideoClosed.Invoke(); }
void RewardVideoDecorator::VideoOpenedHandler() { OnVideoOpened.Invoke(); }
void RewardVideoDecorator::ShowFailedHandler(const AdError& error) { OnShowFailed.Invoke(error); }

} // namespace services
