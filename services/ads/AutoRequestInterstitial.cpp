/*
 * Keeps an interstitial loaded by feeding its outcomes to reload_. Load results reach the
 * listeners first and the strategy after them, while a failed show or a close skips the strategy
 * and may load at once.
 */
#include "services/ads/AutoRequestInterstitial.h"

namespace services {

AutoRequestInterstitial::AutoRequestInterstitial(std::shared_ptr<IRequestStrategy> requestStrategy,
                                                 std::shared_ptr<IInterstitialAdapter> adapter)
    : InterstitialDecorator(std::move(adapter)),
      reload_(
          std::move(requestStrategy), [this] { Load(); }, "AutoRequestInterstitial") {}

void AutoRequestInterstitial::Load() {
  reload_.CountLoad();
  InterstitialDecorator::Load();
}

void AutoRequestInterstitial::LoadSucceededHandler() {
  InterstitialDecorator::LoadSucceededHandler();
  reload_.LoadSucceeded();
}

void AutoRequestInterstitial::LoadFailedHandler(const AdError& error) {
  InterstitialDecorator::LoadFailedHandler(error);
  reload_.LoadFailed();
}

void AutoRequestInterstitial::ShowFailedHandler(const AdError& error) {
  // A listener that calls Load here moves the count, say from 4 to 5, and ReloadAfter then skips
  // its own load.
  reload_.ReloadAfter([&] { InterstitialDecorator::ShowFailedHandler(error); });
}

void AutoRequestInterstitial::ClosedHandler() {
  reload_.ReloadAfter([&] { InterstitialDecorator::ClosedHandler(); });
}

} // namespace services
