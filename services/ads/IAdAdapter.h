#pragma once

#include "engine/core/Event.h"
#include "services/ads/AdValues.h"

namespace services {

// Events of the ad adapters are multicast: handlers run in the order they were added, one
// added twice runs twice, and a subscription's end removes it.

class IBannerAdapter {
public:
  virtual ~IBannerAdapter() = default;

  engine::Event<const AdError&> OnLoadFailed;
  engine::Event<const AdPlacement&> OnLoadSucceeded;
  engine::Event<const ImpressionData&> OnImpressionSuccess;

  virtual void Load(AdPlacement placement, BannerSize size, BannerPosition position) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class IInterstitialAdapter {
public:
  virtual ~IInterstitialAdapter() = default;

  engine::Event<> OnLoadSucceeded;
  engine::Event<const AdError&> OnLoadFailed;
  engine::Event<const AdError&> OnShowFailed;
  engine::Event<const AdPlacement&> OnShowSucceeded;
  engine::Event<> OnClosed;
  engine::Event<const ImpressionData&> OnImpressionSuccess;

  virtual bool IsReady() const = 0;
  virtual void Load() = 0;
  virtual void Show(AdPlacement placement) = 0;
};

class IRewardVideoAdapter {
public:
  virtual ~IRewardVideoAdapter() = default;

  engine::Event<> OnLoadSucceeded;
  engine::Event<const AdError&> OnLoadFailed;
  engine::Event<const AdError&> OnShowFailed;
  engine::Event<> OnVideoOpened;
  engine::Event<> OnVideoClosed;
  engine::Event<> OnVideoClicked;
  engine::Event<const RewardData&> OnRewarded;
  engine::Event<const ImpressionData&> OnImpressionSuccess;

  virtual bool IsReady() const = 0;
  virtual void Load() = 0;
  virtual void Show(RewardData rewardData) = 0;
};

// The ad facade the rest of the game sees. Its adapters are never missing: until the real
// ones are installed they are the shared do-nothing adapters.
class IAdAdapter {
public:
  virtual ~IAdAdapter() = default;

  virtual IBannerAdapter& Banner() = 0;
  virtual IInterstitialAdapter& Interstitial() = 0;
  virtual IRewardVideoAdapter& RewardVideo() = 0;
  // The application was paused (true) or resumed (false).
  virtual void SetPause(bool pause) = 0;
};

} // namespace services
