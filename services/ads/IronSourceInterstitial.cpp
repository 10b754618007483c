/*
 * Maps the SDK's interstitial events to the adapter's and attaches the stored placement where an
 * event or error needs one. Only Show changes that placement; Load takes none.
 */
#include "services/ads/IronSourceInterstitial.h"

#include "services/ads/IronSourceUtils.h"

namespace services {

using engine::sdk::AdsSdkError;

IronSourceInterstitial::IronSourceInterstitial(std::shared_ptr<engine::sdk::IAdsSdk> sdk) : sdk_(std::move(sdk)) {
  subscriptions_.push_back(sdk_->OnInterstitialShowFailed.Subscribe([this](const AdsSdkError& error) {
    OnShowFailed.Invoke(IronSourceUtils::ParseErrorCode(lastKnownPlacement_, error));
  }));
  subscriptions_.push_back(sdk_->OnInterstitialLoadFailed.Subscribe([this](const AdsSdkError& error) {
    // The placement here is that of an earlier show: after a Show with placement A, a failed load
    // of the next ad still reports A. Before the first Show it is a default-constructed placement.
    OnLoadFailed.Invoke(IronSourceUtils::ParseErrorCode(lastKnownPlacement_, error));
  }));
  subscriptions_.push_back(
      sdk_->OnInterstitialShowSucceeded.Subscribe([this] { OnShowSucceeded.Invoke(lastKnownPlacement_); }));
  subscriptions_.push_back(sdk_->OnInterstitialReady.Subscribe([this] { OnLoadSucceeded.Invoke(); }));
  subscriptions_.push_back(sdk_->OnInterstitialClosed.Subscribe([this] { OnClosed.Invoke(); }));
  subscriptions_.push_back(sdk_->OnImpressionSuccess.Subscribe([this](const engine::sdk::AdsSdkImpression& record) {
    ImpressionData data = IronSourceUtils::GetImpressionData(record);
    // Impressions of banners and rewarded videos arrive on the same SDK event and are left to
    // their own adapters.
    if (data.AdFormat() == AdFormat::Interstitial) OnImpressionSuccess.Invoke(data);
  }));
}

bool IronSourceInterstitial::IsReady() const { return sdk_->IsInterstitialReady(); }

void IronSourceInterstitial::Load() { sdk_->LoadInterstitial(); }

void IronSourceInterstitial::Show(AdPlacement placement) {
  lastKnownPlacement_ = std::move(placement);
  sdk_->ShowInterstitial();
}

} // namespace services
