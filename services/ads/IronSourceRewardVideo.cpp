/*
 * Connects the SDK's rewarded video events to the adapter's. Show stores the whole reward request,
 * which later supplies both the reward event and the placement in errors.
 */
#include "services/ads/IronSourceRewardVideo.h"

#include <string>

#include "services/ads/IronSourceUtils.h"

namespace services {

using engine::sdk::AdsSdkError;
using engine::sdk::AdsSdkPlacement;

IronSourceRewardVideo::IronSourceRewardVideo(std::shared_ptr<engine::sdk::IAdsSdk> sdk) : sdk_(std::move(sdk)) {
  subscriptions_.push_back(sdk_->OnRewardedVideoOpened.Subscribe([this] { OnVideoOpened.Invoke(); }));
  subscriptions_.push_back(sdk_->OnRewardedVideoClosed.Subscribe([this] { OnVideoClosed.Invoke(); }));
  // The placement passed by the SDK is ignored; listeners receive the request given to the last
  // Show.
  subscriptions_.push_back(
      sdk_->OnRewardedVideoRewarded.Subscribe([this](const AdsSdkPlacement&) { OnRewarded.Invoke(lastKnownReward_); }));
  subscriptions_.push_back(sdk_->OnRewardedVideoShowFailed.Subscribe([this](const AdsSdkError& error) {
    OnShowFailed.Invoke(IronSourceUtils::ParseErrorCode(lastKnownReward_.AdPlacement(), error));
  }));
  subscriptions_.push_back(
      sdk_->OnRewardedVideoLoadFailed.Subscribe([this](const std::string&, const AdsSdkError& error) {
        OnLoadFailed.Invoke(IronSourceUtils::ParseErrorCode(lastKnownReward_.AdPlacement(), error));
      }));
  subscriptions_.push_back(
      sdk_->OnRewardedVideoClicked.Subscribe([this](const AdsSdkPlacement&) { OnVideoClicked.Invoke(); }));
  subscriptions_.push_back(sdk_->OnRewardedVideoAvailabilityChanged.Subscribe([this](bool available) {
    // Availability stands in for a load result. Each report of true raises OnLoadSucceeded, while
    // false raises nothing and does not count as a failed load.
    if (available) OnLoadSucceeded.Invoke();
  }));
  subscriptions_.push_back(sdk_->OnImpressionSuccess.Subscribe([this](const engine::sdk::AdsSdkImpression& record) {
    ImpressionData data = IronSourceUtils::GetImpressionData(record);
    if (data.AdFormat() == AdFormat::RewardedVideo) OnImpressionSuccess.Invoke(data);
  }));
}

bool IronSourceRewardVideo::IsReady() const { return sdk_->IsRewardedVideoAvailable(); }

void IronSourceRewardVideo::Show(RewardData rewardData) {
  // Set before the video starts, so that events raised during the SDK call refer to this request
  // and not the previous one.
  lastKnownReward_ = std::move(rewardData);
  sdk_->ShowRewardedVideo();
}

} // namespace services
