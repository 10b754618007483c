#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine::sdk {

// What the ad-mediation SDK reports with a failed load or show.
struct AdsSdkError {
  int code = 0;
  std::string description;
};

// The SDK's placement object, as its reward and click callbacks carry it.
struct AdsSdkPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

// The SDK's record of a paid impression; any field may be missing.
struct AdsSdkImpression {
  std::optional<std::string> adNetwork;
  std::optional<std::string> adUnit;
  std::optional<double> revenue;
};

// Banner sizes as the SDK names them.
enum class AdsSdkBannerSize { BANNER, RECTANGLE, LARGE, SMART };
std::string_view AdsSdkBannerSizeName(AdsSdkBannerSize size);

// The SDK's banner positions.
struct AdsSdkBannerPosition {
  static constexpr int Top = 1;
  static constexpr int Bottom = 2;
};

// The ad-unit names of the SDK's impression records.
struct AdsSdkAdUnit {
  static constexpr std::string_view Banner = "banner";
  static constexpr std::string_view Interstitial = "interstitial";
  static constexpr std::string_view RewardedVideo = "rewarded_video";
};

// The seam of the ad-mediation SDK: global calls without handles, and global callbacks.
// Calls return at once; callbacks arrive later on the main thread, from the frame loop.
// Rewarded videos are fetched by the SDK itself and reported through availability.
class IAdsSdk {
public:
  virtual ~IAdsSdk() = default;

  virtual void Init(std::string_view appKey) = 0;
  virtual void ShouldTrackNetworkState(bool track) = 0;
  virtual void OnApplicationPause(bool paused) = 0;

  virtual void LoadBanner(AdsSdkBannerSize size, int position) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;

  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;

  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo() = 0;

  Event<> OnSdkInitialized;

  Event<> OnBannerLoaded;
  Event<const AdsSdkError&> OnBannerLoadFailed;

  Event<> OnInterstitialReady;
  Event<const AdsSdkError&> OnInterstitialLoadFailed;
  Event<> OnInterstitialOpened;
  Event<> OnInterstitialShowSucceeded;
  Event<const AdsSdkError&> OnInterstitialShowFailed;
  Event<> OnInterstitialClosed;

  Event<bool> OnRewardedVideoAvailabilityChanged;
  // Instance id, error.
  Event<const std::string&, const AdsSdkError&> OnRewardedVideoLoadFailed;
  Event<> OnRewardedVideoOpened;
  Event<const AdsSdkError&> OnRewardedVideoShowFailed;
  Event<const AdsSdkPlacement&> OnRewardedVideoClicked;
  Event<const AdsSdkPlacement&> OnRewardedVideoRewarded;
  Event<> OnRewardedVideoClosed;

  // One callback for every format; the record's ad unit tells which.
  Event<const AdsSdkImpression&> OnImpressionSuccess;
};

} // namespace engine::sdk
