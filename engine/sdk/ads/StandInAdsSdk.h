#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/ads/AdsSdk.h"

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace engine::sdk {

class AdOverlay;

// "fill": loads succeed. "offline": every load fails as without a network.
enum class AdsSdkMode { Fill, Offline };
std::string_view AdsSdkModeName(AdsSdkMode mode);
// "fill" or "offline", any letter case; nothing for other text.
std::optional<AdsSdkMode> ParseAdsSdkMode(std::string_view text);

enum class AdsSdkFormat { Banner = 0, Interstitial = 1, RewardedVideo = 2 };
std::string_view AdsSdkFormatName(AdsSdkFormat format);

// How a shown video is put in front of the player: headless it ends by itself after the
// show duration; as an overlay it waits for its Watch or Close button.
enum class AdsPresentation { Headless, Overlay };

// The result of one load, when a test or a script decides it.
struct AdsLoadOutcome {
  bool fill = true;
  AdsSdkError error; // when not filled

  static AdsLoadOutcome Fill() { return {}; }
  static AdsLoadOutcome Fail(int code, std::string description) { return {false, {code, std::move(description)}}; }
};

// The result of one show, when a test or a script decides it.
struct AdsShowOutcome {
  enum class Kind {
    Complete, // watched to the end (a rewarded video rewards)
    Skip,     // closed early (no reward)
    Fail,     // the show fails with `error`
  };
  Kind kind = Kind::Complete;
  AdsSdkError error;
  bool click = false; // the player also clicks the ad
  // A watched rewarded video reports its close before its reward, as real networks may.
  bool rewardAfterClose = false;

  static AdsShowOutcome Complete() { return {}; }
  static AdsShowOutcome Skip() { return {Kind::Skip, {}, false}; }
  static AdsShowOutcome Fail(int code, std::string description) {
    return {Kind::Fail, {code, std::move(description)}, false};
  }
};

struct AdsSdkOptions {
  AdsSdkMode mode = AdsSdkMode::Fill;
  AdsPresentation presentation = AdsPresentation::Headless;
  double loadLatency = 1.0;               // seconds of frame time from a load to its callback
  double showDuration = 5.0;              // headless: seconds from a show to its end
  double rewardedRetryDelay = 30.0;       // seconds before the SDK fetches a video again after a failure; 0: never
  std::string network = "StandIn";        // the network of impression records
  std::optional<double> revenue = 0.0015; // of impression records; none: the record has no revenue
};

// The ad-mediation SDK stand-in. Calls return at once; callbacks are queued with a due time
// in the frames' unscaled time (so a run's frames, not the wall clock, decide when they
// come) and delivered from the frame loop's update step (Attach), never inside a call. Every call and every delivered
// callback goes to the journal (sdk "ads") in order. Load and show outcomes come from scripted queues first (tests, or
// a JSON file), then from the mode. Rewarded videos are fetched by the SDK itself: after Init, after each show, and
// again after a failed fetch.
//
// Script JSON (every key optional):
//   {"mode": "fill" | "offline", "loadLatency": s, "showDuration": s, "rewardedRetryDelay": s,
//    "network": text, "revenue": number | null,
//    "loads": {"banner" | "interstitial" | "rewardedVideo": [load, ...]},
//    "shows": {"interstitial" | "rewardedVideo": [show, ...]}}
//   load: "fill" | "fail" | {"result": "fill" | "fail", "code": int, "description": text}
//   show: "complete" | "skip" | "fail" |
//         {"result": "complete" | "skip" | "fail", "code": int, "description": text, "click": bool,
//          "rewardAfterClose": bool}
class StandInAdsSdk final : public IAdsSdk {
public:
  static constexpr std::string_view JournalName = "ads";
  static constexpr std::string_view ModeVariable = "KELVRA_ADS_MODE";
  static constexpr std::string_view ModeSetting = "adsMode";
  static constexpr std::string_view ScriptFileName = "ads-sdk.json";
  static constexpr int DeliveryOrder = 100; // within the update phase

  // Errors the stand-in reports on its own.
  static constexpr int NoFillCode = 509;
  static constexpr int NoInternetCode = 520;
  static constexpr int NotInitializedCode = 508;
  static constexpr int RewardedShowingCode = 1022;
  static constexpr int InterstitialShowingCode = 1036;
  static constexpr int LoadWhileShowingCode = 1037;

  // The mode the settings ask for (ModeVariable, else ModeSetting); Fill when unset, and
  // Fill with a warning when the text names no mode.
  static AdsSdkMode ModeFromSettings();
  // ScriptFileName in the data folder.
  static std::filesystem::path DefaultScriptPath();

  // The stand-in a run uses: the mode of the settings, the given presentation, then the
  // script file of the data folder when there is one (a bad one is logged and ignored).
  static std::shared_ptr<StandInAdsSdk> CreateFromSettings(AdsPresentation presentation,
                                                           SdkJournal& journal = SdkJournal::Shared());

  explicit StandInAdsSdk(AdsSdkOptions options = {}, SdkJournal& journal = SdkJournal::Shared());
  ~StandInAdsSdk() override;
  StandInAdsSdk(const StandInAdsSdk&) = delete;
  StandInAdsSdk& operator=(const StandInAdsSdk&) = delete;

  // Delivers due callbacks in the engine's update phase until Detach. Detach before the
  // engine goes.
  void Attach(Engine& engine);
  void Detach();
  // Delivers, in due order, every callback queued before this call whose time has come.
  void DeliverDue();
  std::size_t PendingCallbacks() const { return queue_.size(); }

  void Init(std::string_view appKey) override;
  void ShouldTrackNetworkState(bool track) override;
  void OnApplicationPause(bool paused) override;
  void LoadBanner(AdsSdkBannerSize size, int position) override;
  void DisplayBanner() override;
  void HideBanner() override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() override;
  void ShowInterstitial() override;
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo() override;

  void SetMode(AdsSdkMode mode);
  AdsSdkMode Mode() const { return options_.mode; }
  void SetPresentation(AdsPresentation presentation) { options_.presentation = presentation; }
  void SetLoadLatency(double seconds);
  void SetShowDuration(double seconds);
  const AdsSdkOptions& Options() const { return options_; }

  // Queues the outcome of the next unscripted load or show of that format (shows of a
  // banner are not scripted: a banner shows when displayed).
  void ScriptLoad(AdsSdkFormat format, AdsLoadOutcome outcome);
  void ScriptShow(AdsSdkFormat format, AdsShowOutcome outcome);
  void ClearScript();
  // Settings and outcomes from a script object (format above). A malformed script logs
  // an error naming `source` and changes nothing.
  bool ApplyScript(const nlohmann::json& script, std::string_view source);
  bool LoadScriptFile(const std::filesystem::path& path);

  // Ends the ad on screen as the Watch (watched) or Close button would. Nothing when no ad shows.
  void FinishShow(bool watched);
  // The player taps the ad on screen.
  void ClickShowing();
  std::optional<AdsSdkFormat> Showing() const { return showing_; }
  bool Initialized() const { return initialized_; }
  bool Paused() const { return paused_; }
  bool BannerLoaded() const { return bannerLoaded_; }
  bool BannerVisible() const { return bannerVisible_; }
  // The overlay of the ad on screen, or null (headless, or no ad showing).
  GameObject* OverlayObject() const;

  SdkJournal& Journal() const { return journal_; }

private:
  struct Pending {
    double due; // engine::Time::UnscaledTime seconds
    std::uint64_t sequence;
    std::function<void()> deliver;
  };

  void Queue(double seconds, std::function<void()> deliver);
  void RecordCall(std::string_view name, nlohmann::ordered_json payload = nlohmann::ordered_json::object());
  void RecordCallback(std::string_view name, nlohmann::ordered_json payload = nlohmann::ordered_json::object());
  AdsLoadOutcome NextLoad(AdsSdkFormat format);
  AdsShowOutcome NextShow(AdsSdkFormat format);
  AdsSdkImpression MakeImpression(std::string_view adUnit) const;
  void RaiseImpression(const AdsSdkImpression& impression);
  void FetchRewardedVideo(double delay);
  void BeginShow(AdsSdkFormat format, const AdsShowOutcome& outcome);
  void OpenPresentation(std::uint64_t showId);
  void EndShow(std::uint64_t showId, bool watched);
  void FailShow(AdsSdkFormat format, AdsSdkError error);
  void MaybeBannerImpression();

  AdsSdkOptions options_;
  SdkJournal& journal_;
  Engine* engine_ = nullptr;
  std::uint64_t systemId_ = 0;

  std::vector<Pending> queue_;
  std::uint64_t nextSequence_ = 1;

  std::array<std::deque<AdsLoadOutcome>, 3> scriptedLoads_;
  std::array<std::deque<AdsShowOutcome>, 3> scriptedShows_;

  bool initialized_ = false;
  bool paused_ = false;
  bool bannerLoading_ = false;
  bool bannerLoaded_ = false;
  bool bannerVisible_ = false;
  bool bannerImpressed_ = false;
  std::uint64_t bannerGeneration_ = 0;
  bool interstitialLoading_ = false;
  bool interstitialReady_ = false;
  bool rewardedFetching_ = false;
  bool rewardedAvailable_ = false;

  std::optional<AdsSdkFormat> showing_;
  AdsShowOutcome showOutcome_;
  std::uint64_t showId_ = 0;
  std::unique_ptr<AdOverlay> overlay_;
};

} // namespace engine::sdk
