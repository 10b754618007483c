#include "services/ads/AutoRequestBanner.h"

#include "engine/core/Log.h"

namespace services {

AutoRequestBanner::AutoRequestBanner(std::shared_ptr<IRequestStrategy> requestStrategy,
                                     std::shared_ptr<IBannerAdapter> adapter)
    : BannerDecorator(std::move(adapter)), requestStrategy_(std::move(requestStrategy)) {
  if (!requestStrategy_) {
    engine::Log::Error("AutoRequestBanner has no request strategy; failed loads are not retried");
    requestStrategy_ = NullRequestStrategy::Instance();
  }
}

void AutoRequestBanner::LoadSucceededHandler(const AdPlacement& placement) {
  BannerDecorator::LoadSucceededHandler(placement);
  requestStrategy_->MarkSuccess();
}

void AutoRequestBanner::LoadFailedHandler(const AdError& error) {
  BannerDecorator::LoadFailedHandler(error);
  requestStrategy_->Request();
}

} // namespace services
