#include "services/ads/AutoRequestInterstitial.h"

#include "engine/core/Log.h"

namespace services {

AutoRequestInterstitial::AutoRequestInterstitial(std::shared_ptr<IRequestStrategy> requestStrategy,
                                                 std::shared_ptr<IInterstitialAdapter> adapter)
    : InterstitialDecorator(std::move(adapter)), requestStrategy_(std::move(requestStrategy)) {
  if (!requestStrategy_) {
    engine::Log::Error("AutoRequestInterstitial has no request strategy; failed loads are not retried");
    requestStrategy_ = NullRequestStrategy::Instance();
  }
  onRequest_ = requestStrategy_->OnRequest.Subscribe([this] { Load(); });
}

void AutoRequestInterstitial::LoadSucceededHandler() {
  InterstitialDecorator::LoadSucceededHandler();
  requestStrategy_->MarkSuccess();
}

void AutoRequestInterstitial::LoadFailedHandler(const AdError& error) {
  InterstitialDecorator::LoadFailedHandler(error);
  requestStrategy_->Request();
}

void AutoRequestInterstitial::ShowFailedHandler(const AdError& error) {
  InterstitialDecorator::ShowFailedHandler(error);
  Load();
}

void AutoRequestInterstitial::ClosedHandler() {
  InterstitialDecorator::ClosedHandler();
  Load();
}

} // namespace services
