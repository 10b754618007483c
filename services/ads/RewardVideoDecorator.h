/*
 * Base for classes that observe or extend a rewarded-video adapter while remaining usable as one,
 * so decorators can be nested.
 */
#pragma once

#include <memory>
#include <vector>

#include "services/ads/IAdAdapter.h"

namespace services {

// Wraps a rewarded-video adapter; see BannerDecorator.
class RewardVideoDecorator : public IRewardVideoAdapter {
public:
  explicit RewardVideoDecorator(std::shared_ptr<IRewardVideoAdapter> adapter);
  ~RewardVideoDecorator() override;
  // The subscribed lambdas capture this, so a copy would hold no handlers of its own for the
  // adapter's events.
  RewardVideoDecorator(const RewardVideoDecorator&) = delete;
  RewardVideoDecorator& operator=(const RewardVideoDecorator&) = delete;

  bool IsReady() const override { return adapter_->IsReady(); }
  void Load() override;
  void Show(RewardData rewardData) override;

  // The reference is valid only while something still owns the adapter, normally this decorator.
  IRewardVideoAdapter& Adapter() const { return *adapter_; }

protected:
  // An override that skips the base version hides that event from the decorator's listeners.
  virtual void LoadSucceededHandler();
  virtual void ImpressionSuccessHandler(const ImpressionData& data);
  virtual void VideoClickHandler();
  virtual void LoadFailedHandler(const AdError& error);
  virtual void RewardHandler(const RewardData& reward);
  virtual void VideoClosedHandler();
  virtual void VideoOpenedHandler();
  virtual void ShowFailedHandler(const AdError& error);

  std::shared_ptr<IRewardVideoAdapter> adapter_;

private:
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace services
