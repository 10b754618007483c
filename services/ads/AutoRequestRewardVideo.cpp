/*
 * Turns the outcomes of a rewarded video into new loads. A failed load waits for the strategy, but
 * a failed show or a closed video reloads as soon as the listeners have run.
 */
#include "services/ads/AutoRequestRewardVideo.h"

namespace services {

AutoRequestRewardVideo::AutoRequestRewardVideo(std::shared_ptr<IRequestStrategy> requestStrategy,
                                               std::shared_ptr<IRewardVideoAdapter> adapter)
    : RewardVideoDecorator(std::move(adapter)),
      reload_(
          std::move(requestStrategy), [this] { Load(); }, "AutoRequestRewardVideo") {}

void AutoRequestRewardVideo::Load() {
  // Counted before the call goes inward. A load asked of the wrapped adapter directly is not
  // counted, so ReloadAfter would load again.
  reload_.CountLoad();
  RewardVideoDecorator::Load();
}

void AutoRequestRewardVideo::LoadSucceededHandler() {
  RewardVideoDecorator::LoadSucceededHandler();
  reload_.LoadSucceeded();
}

void AutoRequestRewardVideo::LoadFailedHandler(const AdError& error) {
  RewardVideoDecorator::LoadFailedHandler(error);
  reload_.LoadFailed();
}

void AutoRequestRewardVideo::ShowFailedHandler(const AdError& error) {
  reload_.ReloadAfter([&] { RewardVideoDecorator::ShowFailedHandler(error); });
}

void AutoRequestRewardVideo::VideoClosedHandler() {
  reload_.ReloadAfter([&] { RewardVideoDecorator::VideoClosedHandler(); });
}

} // namespace services
