/*
 * Translates the SDK's banner events into the adapter's own, adding the placement stored by Load.
 * Sizes, positions and errors are converted on the way by IronSourceUtils.
 */
#include "services/ads/IronSourceBanner.h"

#include "services/ads/IronSourceUtils.h"

namespace services {

IronSourceBanner::IronSourceBanner(std::shared_ptr<engine::sdk::IAdsSdk> sdk) : sdk_(std::move(sdk)) {
  subscriptions_.push_back(sdk_->OnBannerLoaded.Subscribe([this] { OnLoadSucceeded.Invoke(lastKnownPlacement_); }));
  subscriptions_.push_back(sdk_->OnBannerLoadFailed.Subscribe([this](const engine::sdk::AdsSdkError& error) {
    OnLoadFailed.Invoke(IronSourceUtils::ParseErrorCode(lastKnownPlacement_, error));
  }));
  subscriptions_.push_back(sdk_->OnImpressionSuccess.Subscribe([this](const engine::sdk::AdsSdkImpression& record) {
    ImpressionData data = IronSourceUtils::GetImpressionData(record);
    // The SDK raises one impression event for all formats, so other formats' records are dropped
    // here.
    if (data.AdFormat() == AdFormat::Banner) OnImpressionSuccess.Invoke(data);
  }));
}

void IronSourceBanner::Load(AdPlacement placement, BannerSize size, BannerPosition position) {
  // Stored before the SDK call, so an event raised during that call already carries the new
  // placement.
  lastKnownPlacement_ = std::move(placement);
  sdk_->LoadBanner(IronSourceUtils::ConvertBannerSize(size), IronSourceUtils::ConvertBannerPosition(position));
}

void IronSourceBanner::Show() { sdk_->DisplayBanner(); }

void IronSourceBanner::Hide() { sdk_->HideBanner(); }

} // namespace services
