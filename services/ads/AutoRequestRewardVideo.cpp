#include "services/ads/AutoRequestRewardVideo.h"

#include "engine/core/Log.h"

namespace services {

AutoRequestRewardVideo::AutoRequestRewardVideo(std::shared_ptr<IRequestStrategy> requestStrategy,
                                               std::shared_ptr<IRewardVideoAdapter> adapter)
    : RewardVideoDecorator(std::move(adapter)), requestStrategy_(std::move(requestStrategy)) {
  if (!requestStrategy_) {
    engine::Log::Error("AutoRequestRewardVideo has no request strategy; failed loads are not retried");
    requestStrategy_ = NullRequestStrategy::Instance();
  }
}

void AutoRequestRewardVideo::LoadSucceededHandler() {
  RewardVideoDecorator::LoadSucceededHandler();
  requestStrategy_->MarkSuccess();
}

void AutoRequestRewardVideo::LoadFailedHandler(const AdError& error) {
  RewardVideoDecorator::LoadFailedHandler(error);
  requestStrategy_->Request();
}

void AutoRequestRewardVideo::ShowFailedHandler(const AdError& error) {
  RewardVideoDecorator::ShowFailedHandler(error);
  Load();
}

void AutoRequestRewardVideo::VideoClosedHandler() {
  RewardVideoDecorator::VideoClosedHandler();
  Load();
}

} // namespace services
