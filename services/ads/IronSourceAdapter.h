#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/ads/AdsSdk.h"
#include "services/ads/IAdAdapter.h"

namespace services {

// The ad facade over the mediation SDK. It starts with the shared do-nothing adapters; the
// game installs its wrapped chains with the setters once the SDK is initialized.
class IronSourceAdapter final : public IAdAdapter {
public:
  // `appId` is the mediation application key (AdSettings::MediationAppKey); it is never logged.
  IronSourceAdapter(std::shared_ptr<engine::sdk::IAdsSdk> sdk, std::string appId);

  // Initializes the SDK with the key and has it track the network state, then reports
  // success at once, before returning: the SDK reports its own problems later as failed loads.
  void Initialize(const std::function<void(bool)>& onComplete);

  IBannerAdapter& Banner() override { return *banner_; }
  IInterstitialAdapter& Interstitial() override { return *interstitial_; }
  IRewardVideoAdapter& RewardVideo() override { return *rewardVideo_; }
  void SetPause(bool pause) override;

  // A null adapter puts the shared do-nothing adapter back.
  void SetBanner(std::shared_ptr<IBannerAdapter> banner);
  void SetInterstitial(std::shared_ptr<IInterstitialAdapter> interstitial);
  void SetRewardVideo(std::shared_ptr<IRewardVideoAdapter> rewardVideo);

  const std::shared_ptr<engine::sdk::IAdsSdk>& Sdk() const { return sdk_; }

private:
  std::shared_ptr<engine::sdk::IAdsSdk> sdk_;
  std::string appId_;
  std::shared_ptr<IBannerAdapter> banner_;
  std::shared_ptr<IInterstitialAdapter> interstitial_;
  std::shared_ptr<IRewardVideoAdapter> rewardVideo_;
};

} // namespace services
