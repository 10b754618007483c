/*
 * Remembers the arguments of the latest banner Load and repeats them when reload_ calls for a
 * retry. The retry passes through Load itself, so it is counted and stored like a caller's own.
 */
#include "services/ads/AutoRequestBanner.h"

namespace services {

AutoRequestBanner::AutoRequestBanner(std::shared_ptr<IRequestStrategy> requestStrategy,
                                     std::shared_ptr<IBannerAdapter> adapter)
    : BannerDecorator(std::move(adapter)), reload_(
                                               std::move(requestStrategy), [this] { Reload(); }, "AutoRequestBanner") {}

void AutoRequestBanner::Load(AdPlacement placement, BannerSize size, BannerPosition position) {
  // Stored as a copy before placement is moved away below.
  lastRequest_ = Request{placement, size, position};
  reload_.CountLoad();
  BannerDecorator::Load(std::move(placement), size, position);
}

void AutoRequestBanner::Reload() {
  // A failure reported before any Load here leaves nothing to repeat.
  if (!lastRequest_) return;
  const Request request = *lastRequest_;
  Load(request.placement, request.size, request.position);
}

void AutoRequestBanner::LoadSucceededHandler(const AdPlacement& placement) {
  BannerDecorator::LoadSucceededHandler(placement);
  reload_.LoadSucceeded();
}

void AutoRequestBanner::LoadFailedHandler(const AdError& error) {
  BannerDecorator::LoadFailedHandler(error);
  reload_.LoadFailed();
}

} // namespace services
