#include "services/ads/AutoReload.h"

#include <string>

#include "engine/core/Log.h"

namespace services {

AutoReload::AutoReload(std::shared_ptr<IRequestStrategy> strategy, std::function<void()> reload, std::string_view owner)
    : strategy_(std::move(strategy)), reload_(std::move(reload)) {
  if (!strategy_) {
    engine::Log::Error(std::string(owner) + " has no request strategy; failed loads are not retried");
    strategy_ = NullRequestStrategy::Instance();
  }
  onRequest_ = strategy_->OnRequest.Subscribe([this] {
    // A shared wait ends for every format; the ones that loaded fine meanwhile stay as they are.
    if (!retryPending_) return;
    retryPending_ = false;
    reload_();
  });
}

void AutoReload::LoadSucceeded() {
  retryPending_ = false;
  strategy_->MarkSuccess();
}

void AutoReload::LoadFailed() {
  // Kept even when the strategy ignores the request during a wait: that wait's end retries it.
  retryPending_ = true;
  strategy_->Request();
}

void AutoReload::ReloadAfter(const std::function<void()>& raise) {
  const std::uint64_t before = loads_;
  raise();
  // A second load would only come back as a failure that counts against the back-off.
  if (loads_ == before) reload_();
}

} // namespace services
