/*
 * Defines the values in which ad requests, failures and paid impressions travel. The classes have
 * no setters and compare by value, so one can be copied into an event or a record without later
 * changes reaching it. A placement sits inside both the reward request and the error, which lets a
 * failure still say where its ad was asked for.
 */
#pragma once

#include <string>
#include <string_view>

namespace services {

// The numbers carry meaning: AdTracking::InternetByErrorCode splits them at
// CannotShowWhileOtherShowing, so a new code's position decides the internet flag it reports. A
// new code also needs a case in AdErrorCodeName.
enum class AdErrorCode {
  Unexpected = 0,
  NoAdToShow = 1,
  ServerResponseFailed = 2,
  NoInternet = 3,
  CannotShowWhileOtherShowing = 4,
  CannotLoadWhileOtherShowing = 5,
  ReachPlacementCapLimit = 6,
  ReachAdUnitDailyCapLimit = 7,
};

// Zero is a real format, so AdFormat{} means Banner; the unknown value has to be named explicitly,
// as ImpressionData does. The same holds for AdPlatform below.
enum class AdFormat { Unidentified = -1, Banner = 0, Interstitial = 1, RewardedVideo = 2 };
enum class AdPlatform { Unidentified = -1, IronSource = 0, Max = 1, Admob = 2 };
enum class BannerSize { Standard = 0, Medium = 1, Large = 2, Smart = 3 };
enum class BannerPosition { Top = 0, Bottom = 1 };

// The value names, as analytics and log lines show them.
std::string_view AdErrorCodeName(AdErrorCode code);
std::string_view AdFormatName(AdFormat format);
std::string_view AdPlatformName(AdPlatform platform);

// Where an ad was asked for. The adapters never interpret it; it travels from the request
// into the events and the analytics.
class AdPlacement {
public:
  AdPlacement() = default;
  // Explicit, so a plain string, such as a reward id, cannot turn into a placement unnoticed.
  explicit AdPlacement(std::string location) : location_(std::move(location)) {}

  const std::string& location() const { return location_; }
  const std::string& ToString() const { return location_; }
  // Compares the exact text, so placements made from HomeSkinUnlock and HomePetUnlock are equal.
  bool operator==(const AdPlacement&) const = default;

private:
  std::string location_;
};

// One rewarded-video request: what the reward is for, and where it was asked for.
class RewardData {
public:
  RewardData() = default;
  // The type is written with its namespace because the getter below is also called AdPlacement and
  // hides the class name within this class.
  RewardData(std::string rewardId, services::AdPlacement adPlacement)
      : rewardId_(std::move(rewardId)), adPlacement_(std::move(adPlacement)) {}

  const std::string& RewardId() const { return rewardId_; }
  const services::AdPlacement& AdPlacement() const { return adPlacement_; }
  // Both parts must match: "skin" and "pet" asked for at the same placement are different
  // requests.
  bool operator==(const RewardData&) const = default;

private:
  std::string rewardId_;
  services::AdPlacement adPlacement_;
};

// A failed load or show.
class AdError {
public:
  AdError() = default;
  AdError(AdPlacement placement, AdErrorCode errorCode, std::string message)
      : placement_(std::move(placement)), errorCode_(errorCode), message_(std::move(message)) {}

  const AdPlacement& Placement() const { return placement_; }
  AdErrorCode ErrorCode() const { return errorCode_; }
  const std::string& Message() const { return message_; }
  bool operator==(const AdError&) const = default;

private:
  AdPlacement placement_;
  // A default error has code 0, which AdTracking counts as having no internet.
  AdErrorCode errorCode_ = AdErrorCode::Unexpected;
  std::string message_;
};

// A paid impression.
class ImpressionData {
public:
  ImpressionData() = default;
  // The network and the unit are neighbouring strings, so swapping them still compiles; the order
  // here is the one to follow.
  ImpressionData(services::AdPlatform adPlatform, std::string adNetwork, std::string adUnit,
                 services::AdFormat adFormat, std::string currency, double revenue)
      : adPlatform_(adPlatform), adNetwork_(std::move(adNetwork)), adUnit_(std::move(adUnit)), adFormat_(adFormat),
        currency_(std::move(currency)), revenue_(revenue) {}

  services::AdPlatform AdPlatform() const { return adPlatform_; }
  const std::string& AdNetwork() const { return adNetwork_; }
  const std::string& AdUnit() const { return adUnit_; }
  services::AdFormat AdFormat() const { return adFormat_; }
  const std::string& Currency() const { return currency_; }
  double Revenue() const { return revenue_; }
  // The revenue is compared exactly as a double, so amounts that differ only by rounding are
  // unequal.
  bool operator==(const ImpressionData&) const = default;

  // "Impression data: {network} {unit} {format} {revenue} {currency}".
  std::string ToString() const;

private:
  services::AdPlatform adPlatform_ = services::AdPlatform::Unidentified;
  std::string adNetwork_;
  std::string adUnit_;
  services::AdFormat adFormat_ = services::AdFormat::Unidentified;
  std::string currency_;
  double revenue_ = 0;
};

} // namespace services
