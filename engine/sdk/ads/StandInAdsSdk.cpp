/*
 * Plays the part of an ad-mediation SDK without any network: calls are journalled and their events
 * are queued, then raised by DeliverDue once per Update after Attach. Load and show results come
 * from scripted lists first and from the mode or a default once a list runs dry. A show passes
 * from its Show call through BeginShow to EndShow; showing_ allows one at a time, and showId_ lets
 * queued work notice that a newer show has begun. Init has to come before loads, and it also
 * starts the rewarded-video fetching, which EndShow starts again after each video.
 */
#include "engine/sdk/ads/StandInAdsSdk.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/ads/AdOverlay.h"
#include "engine/sdk/ads/SdkSetting.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Storage.h"

namespace engine::sdk {
namespace {

using Json = nlohmann::ordered_json;

// Indexed by the value of AdsSdkFormat, so the order must match that enum. The same texts are the
// format keys of a script's \"loads\" and \"shows\".
constexpr std::string_view kFormatKeys[] = {"banner", "interstitial", "rewardedVideo"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char may hold, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

Json ErrorPayload(const AdsSdkError& error) { return Json{{"code", error.code}, {"description", error.description}}; }

Json PlacementPayload(const AdsSdkPlacement& placement) {
  return Json{{"placementName", placement.placementName},
              {"rewardName", placement.rewardName},
              {"rewardAmount", placement.rewardAmount}};
}

// The placement object the SDK reports for a rewarded video: its own default, never the game's.
AdsSdkPlacement DefaultRewardedPlacement() { return {"DefaultRewardedVideo", "Virtual Item", 1}; }

AdsSdkError NoFillError() { return {StandInAdsSdk::NoFillCode, "No ads to show"}; }
AdsSdkError OfflineError() { return {StandInAdsSdk::NoInternetCode, "No internet connection"}; }

// One problem of a script, reported by the parse that found it.
struct ScriptError {
  // Ends up in the log line that ApplyScript writes when it refuses the script.
  std::string text;
};

double ReadSeconds(const nlohmann::json& value, std::string_view key) {
  if (!value.is_number()) throw ScriptError{"\"" + std::string(key) + "\" must be a number of seconds"};
  double seconds = value.get<double>();
  if (!std::isfinite(seconds) || seconds < 0) {
    throw ScriptError{"\"" + std::string(key) + "\" must be 0 or more seconds"};
  }
  return seconds;
}

// A missing code gives the fallback, while one of the wrong type refuses the whole script. The
// value is read as 64 bits before the range check, so 3000000000 is refused instead of being cut
// down to some other int.
int ReadCode(const nlohmann::json& item, int fallback) {
  auto it = item.find("code");
  if (it == item.end()) return fallback;
  if (!it->is_number_integer()) throw ScriptError{"\"code\" must be an integer"};
  auto code = it->get<std::int64_t>();
  if (code < INT32_MIN || code > INT32_MAX) throw ScriptError{"\"code\" is out of range"};
  return static_cast<int>(code);
}

std::string ReadDescription(const nlohmann::json& item, std::string fallback) {
  auto it = item.find("description");
  if (it == item.end()) return fallback;
  if (!it->is_string()) throw ScriptError{"\"description\" must be a text"};
  return it->get<std::string>();
}

// An outcome has a short and a long form: \"fail\" and {\"result\": \"fail\", \"code\": 7} both
// give the result \"fail\", and only the long form can carry further fields.
std::string ReadResult(const nlohmann::json& item) {
  if (item.is_string()) return item.get<std::string>();
  if (!item.is_object()) throw ScriptError{"an outcome must be a text or an object"};
  auto it = item.find("result");
  if (it == item.end() || !it->is_string()) throw ScriptError{"an outcome object needs a text \"result\""};
  return it->get<std::string>();
}

AdsLoadOutcome ParseLoad(const nlohmann::json& item) {
  const std::string result = ReadResult(item);
  const nlohmann::json none = nlohmann::json::object();
  // A bare text has no fields, so it is read as an empty object and every optional field takes its
  // fallback. The empty object is a named local because this reference must not outlive it.
  const nlohmann::json& fields = item.is_object() ? item : none;
  if (result == "fill") return AdsLoadOutcome::Fill();
  if (result == "fail") {
    auto fallback = NoFillError();
    return AdsLoadOutcome::Fail(ReadCode(fields, fallback.code), ReadDescription(fields, fallback.description));
  }
  throw ScriptError{"unknown load result \"" + result + "\" (fill or fail)"};
}

// Works like ParseLoad, with two optional flags on top. For example {\"result\": \"skip\",
// \"click\": true} gives a show that is clicked but, when headless, not watched to the end.
AdsShowOutcome ParseShow(const nlohmann::json& item) {
  const std::string result = ReadResult(item);
  const nlohmann::json none = nlohmann::json::object();
  const nlohmann::json& fields = item.is_object() ? item : none;
  AdsShowOutcome outcome;
  if (result == "complete") {
    outcome = AdsShowOutcome::Complete();
  } else if (result == "skip") {
    outcome = AdsShowOutcome::Skip();
  } else if (result == "fail") {
    auto fallback = NoFillError();
    outcome = AdsShowOutcome::Fail(ReadCode(fields, fallback.code), ReadDescription(fields, fallback.description));
  } else {
    throw ScriptError{"unknown show result \"" + result + "\" (complete, skip or fail)"};
  }
  // The flags are applied after the result is chosen, so they replace whatever the outcome started
  // with; an absent flag leaves it alone.
  if (auto it = fields.find("click"); it != fields.end()) {
    if (!it->is_boolean()) throw ScriptError{"\"click\" must be true or false"};
    outcome.click = it->get<bool>();
  }
  if (auto it = fields.find("rewardAfterClose"); it != fields.end()) {
    if (!it->is_boolean()) throw ScriptError{"\"rewardAfterClose\" must be true or false"};
    outcome.rewardAfterClose = it->get<bool>();
  }
  return outcome;
}

} // namespace

std::string_view AdsSdkBannerSizeName(AdsSdkBannerSize size) {
  switch (size) {
  case AdsSdkBannerSize::BANNER: return "BANNER";
  case AdsSdkBannerSize::RECTANGLE: return "RECTANGLE";
  case AdsSdkBannerSize::LARGE: return "LARGE";
  case AdsSdkBannerSize::SMART: return "SMART";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "BANNER";
}

std::string_view AdsSdkModeName(AdsSdkMode mode) { return mode == AdsSdkMode::Offline ? "offline" : "fill"; }

// Accepts the names AdsSdkModeName gives, in either case, so \"Offline\" works too. Surrounding
// spaces are not trimmed and make the text unknown.
std::optional<AdsSdkMode> ParseAdsSdkMode(std::string_view text) {
  if (EqualsIgnoreCase(text, "fill")) return AdsSdkMode::Fill;
  if (EqualsIgnoreCase(text, "offline")) return AdsSdkMode::Offline;
  return std::nullopt;
}

std::string_view AdsSdkFormatName(AdsSdkFormat format) { return kFormatKeys[static_cast<int>(format)]; }

// An absent setting means Fill without a word; an unknown one means Fill with a warning that does
// not quote the text.
AdsSdkMode StandInAdsSdk::ModeFromSettings() {
  auto text = ReadSdkSetting(ModeVariable, ModeSetting);
  if (!text) return AdsSdkMode::Fill;
  if (auto mode = ParseAdsSdkMode(*text)) return *mode;
  Log::Warning("The ads mode must be \"fill\" or \"offline\"; \"fill\" is used");
  return AdsSdkMode::Fill;
}

std::filesystem::path StandInAdsSdk::DefaultScriptPath() { return Storage::DataDir() / ScriptFileName; }

std::shared_ptr<StandInAdsSdk> StandInAdsSdk::CreateFromSettings(AdsPresentation presentation, SdkJournal& journal) {
  AdsSdkOptions options;
  options.mode = ModeFromSettings();
  options.presentation = presentation;
  auto sdk = std::make_shared<StandInAdsSdk>(std::move(options), journal);
  // Loaded after the mode is set, so a \"mode\" in the script wins over the setting. A script that
  // is refused leaves the object usable with the options it already has.
  if (const auto path = DefaultScriptPath(); FileIO::Exists(path)) sdk->LoadScriptFile(path);
  return sdk;
}

StandInAdsSdk::StandInAdsSdk(AdsSdkOptions options, SdkJournal& journal)
    : options_(std::move(options)), journal_(journal) {
  // Negative times count as 0, the same rule the setters and Queue keep.
  options_.loadLatency = std::max(0.0, options_.loadLatency);
  options_.showDuration = std::max(0.0, options_.showDuration);
  options_.rewardedRetryDelay = std::max(0.0, options_.rewardedRetryDelay);
}

StandInAdsSdk::~StandInAdsSdk() {
  Detach();
  // Queued callbacks and the overlay's handlers hold a bare this, so both must go before the
  // members they use.
  queue_.clear();
  overlay_.reset();
}

void StandInAdsSdk::Attach(Engine& engine) {
  // Leaving the earlier engine first keeps a second Attach from delivering twice per frame.
  Detach();
  engine_ = &engine;
  systemId_ = engine.AddSystem(FramePhase::Update, DeliveryOrder, [this] { DeliverDue(); });
}

void StandInAdsSdk::Detach() {
  // engine_ is a bare pointer, so it is used only while it is still the current engine; otherwise
  // it is just forgotten.
  if (engine_ && Engine::TryCurrent() == engine_) engine_->RemoveSystem(systemId_);
  engine_ = nullptr;
  systemId_ = 0;
}

// The due time is fixed here: 1.5 seconds queued at time 10 falls due at 11.5, even if the latency
// options change meanwhile. The sequence number keeps callbacks with equal due times in the order
// they were queued, which the show events rely on.
void StandInAdsSdk::Queue(double seconds, std::function<void()> deliver) {
  queue_.push_back({Time::UnscaledTime() + std::max(0.0, seconds), nextSequence_++, std::move(deliver)});
}

void StandInAdsSdk::DeliverDue() {
  const double now = Time::UnscaledTime();
  // Callbacks queued while delivering wait for the next frame: a handler that loads again
  // cannot spin the loop.
  const std::uint64_t limit = nextSequence_;
  // Each round picks the earliest due entry, and the lower sequence among equals. At time 2,
  // entries due at 1.0 (sequence 5), 1.0 (sequence 6) and 0.5 (sequence 7) run as 7, 5, 6. The
  // search starts afresh each time because a callback may have changed the queue.
  for (;;) {
    auto next = queue_.end();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
      if (it->sequence >= limit || it->due > now) continue;
      if (next == queue_.end() || it->due < next->due || (it->due == next->due && it->sequence < next->sequence)) {
        next = it;
      }
    }
    if (next == queue_.end()) return;
    // Moved out and erased before it runs: the callback may queue more, after which the iterator
    // could no longer be trusted to point at this entry.
    auto deliver = std::move(next->deliver);
    queue_.erase(next);
    deliver();
  }
}

void StandInAdsSdk::RecordCall(std::string_view name, nlohmann::ordered_json payload) {
  journal_.RecordCall(JournalName, name, std::move(payload));
}

// Callers record before they invoke the event, so the journal shows a callback ahead of the calls
// its handlers make.
void StandInAdsSdk::RecordCallback(std::string_view name, nlohmann::ordered_json payload) {
  journal_.RecordCallback(JournalName, name, std::move(payload));
}

// Scripted outcomes are used up one per load and win over the mode, so a scripted fill succeeds
// even when offline.
AdsLoadOutcome StandInAdsSdk::NextLoad(AdsSdkFormat format) {
  auto& scripted = scriptedLoads_[static_cast<int>(format)];
  if (!scripted.empty()) {
    auto outcome = std::move(scripted.front());
    scripted.pop_front();
    return outcome;
  }
  if (options_.mode == AdsSdkMode::Offline) return {false, OfflineError()};
  return AdsLoadOutcome::Fill();
}

// The mode plays no part here: an ad that was loaded before going offline can still be shown.
AdsShowOutcome StandInAdsSdk::NextShow(AdsSdkFormat format) {
  auto& scripted = scriptedShows_[static_cast<int>(format)];
  if (!scripted.empty()) {
    auto outcome = std::move(scripted.front());
    scripted.pop_front();
    return outcome;
  }
  return AdsShowOutcome::Complete();
}

AdsSdkImpression StandInAdsSdk::MakeImpression(std::string_view adUnit) const {
  return {options_.network, std::string(adUnit), options_.revenue};
}

void StandInAdsSdk::RaiseImpression(const AdsSdkImpression& impression) {
  Json payload;
  // A missing field is journalled as null rather than left out, so the record has the same keys
  // each time.
  payload["adNetwork"] = impression.adNetwork ? Json(*impression.adNetwork) : Json(nullptr);
  payload["adUnit"] = impression.adUnit ? Json(*impression.adUnit) : Json(nullptr);
  payload["revenue"] = impression.revenue ? Json(*impression.revenue) : Json(nullptr);
  RecordCallback("impressionSuccess", std::move(payload));
  OnImpressionSuccess.Invoke(impression);
}

// ---------------------------------------------------------------- calls

void StandInAdsSdk::Init(std::string_view appKey) {
  // The key stays out of the journal, which may be written to a file.
  RecordCall("init", Json{{"appKeyLength", appKey.size()}});
  // A repeated Init is journalled but neither raises the event again nor starts another fetch.
  if (initialized_) return;
  initialized_ = true;
  Queue(0, [this] {
    RecordCallback("sdkInitialized");
    OnSdkInitialized.Invoke();
  });
  FetchRewardedVideo(options_.loadLatency);
}

void StandInAdsSdk::ShouldTrackNetworkState(bool track) {
  RecordCall("shouldTrackNetworkState", Json{{"track", track}});
}

void StandInAdsSdk::OnApplicationPause(bool paused) {
  RecordCall("onApplicationPause", Json{{"paused", paused}});
  // Only stored here; delivery does not look at it.
  paused_ = paused;
}

void StandInAdsSdk::LoadBanner(AdsSdkBannerSize size, int position) {
  RecordCall("loadBanner", Json{{"size", AdsSdkBannerSizeName(size)}, {"position", position}});
  if (!initialized_) {
    // The refusal is queued like a real answer, so a caller does not get its event from inside its
    // own call.
    Queue(0, [this] {
      AdsSdkError error{NotInitializedCode, "Init not called"};
      RecordCallback("bannerLoadFailed", ErrorPayload(error));
      OnBannerLoadFailed.Invoke(error);
    });
    return;
  }
  // The load under way answers for this call too, with one event for both. The new size and
  // position are journalled but do not restart it.
  if (bannerLoading_) return;
  bannerLoading_ = true;
  // The outcome is chosen at the call, not at delivery, so a mode change or script applied during
  // the latency affects only later loads.
  AdsLoadOutcome outcome = NextLoad(AdsSdkFormat::Banner);
  Queue(options_.loadLatency, [this, outcome] {
    bannerLoading_ = false;
    if (!outcome.fill) {
      // A failed reload also takes away the banner loaded before it, so DisplayBanner counts no
      // impression until a load succeeds.
      bannerLoaded_ = false;
      RecordCallback("bannerLoadFailed", ErrorPayload(outcome.error));
      OnBannerLoadFailed.Invoke(outcome.error);
      return;
    }
    bannerLoaded_ = true;
    // Each loaded banner can earn one impression of its own. The new generation also cancels an
    // impression still queued for the banner it replaces.
    bannerImpressed_ = false;
    ++bannerGeneration_;
    RecordCallback("bannerLoaded");
    OnBannerLoaded.Invoke();
    MaybeBannerImpression();
  });
}

void StandInAdsSdk::DisplayBanner() {
  RecordCall("displayBanner");
  bannerVisible_ = true;
  // Covers a banner that loaded while hidden; one displayed before its load finishes is counted
  // from the load's callback instead.
  MaybeBannerImpression();
}

void StandInAdsSdk::HideBanner() {
  RecordCall("hideBanner");
  // The banner stays loaded and keeps its impressed flag, so hiding and displaying it again earns
  // no second impression.
  bannerVisible_ = false;
}

void StandInAdsSdk::MaybeBannerImpression() {
  if (!bannerVisible_ || !bannerLoaded_ || bannerImpressed_) return;
  // Set before the event is queued, so another DisplayBanner before delivery does not queue a
  // second impression.
  bannerImpressed_ = true;
  const std::uint64_t generation = bannerGeneration_;
  Queue(0, [this, generation] {
    if (generation != bannerGeneration_) return;
    RaiseImpression(MakeImpression(AdsSdkAdUnit::Banner));
  });
}

void StandInAdsSdk::LoadInterstitial() {
  RecordCall("loadInterstitial");
  if (!initialized_) {
    Queue(0, [this] {
      AdsSdkError error{NotInitializedCode, "Init not called"};
      RecordCallback("interstitialLoadFailed", ErrorPayload(error));
      OnInterstitialLoadFailed.Invoke(error);
    });
    return;
  }
  // Only a showing interstitial blocks this load; one may be loaded while a rewarded video is on
  // screen.
  if (showing_ == AdsSdkFormat::Interstitial) {
    Queue(0, [this] {
      AdsSdkError error{LoadWhileShowingCode, "Can't load an interstitial while one is showing"};
      RecordCallback("interstitialLoadFailed", ErrorPayload(error));
      OnInterstitialLoadFailed.Invoke(error);
    });
    return;
  }
  // A load already on its way answers for this one too.
  if (interstitialLoading_) return;
  interstitialLoading_ = true;
  AdsLoadOutcome outcome = NextLoad(AdsSdkFormat::Interstitial);
  Queue(options_.loadLatency, [this, outcome] {
    interstitialLoading_ = false;
    if (!outcome.fill) {
      // A failed reload also drops an interstitial that was ready before it.
      interstitialReady_ = false;
      RecordCallback("interstitialLoadFailed", ErrorPayload(outcome.error));
      OnInterstitialLoadFailed.Invoke(outcome.error);
      return;
    }
    interstitialReady_ = true;
    RecordCallback("interstitialReady");
    OnInterstitialReady.Invoke();
  });
}

bool StandInAdsSdk::IsInterstitialReady() {
  // A loaded interstitial reads as not ready while any ad shows, and as ready again once that show
  // ends.
  const bool ready = interstitialReady_ && !showing_;
  RecordCall("isInterstitialReady", Json{{"result", ready}});
  return ready;
}

void StandInAdsSdk::ShowInterstitial() {
  RecordCall("showInterstitial");
  // Checked before readiness, so a show on top of another reports that conflict rather than a
  // missing ad. Neither refusal uses up a scripted outcome.
  if (showing_) {
    FailShow(AdsSdkFormat::Interstitial, {InterstitialShowingCode, "Can't show an ad while another ad is showing"});
    return;
  }
  if (!interstitialReady_) {
    FailShow(AdsSdkFormat::Interstitial, NoFillError());
    return;
  }
  AdsShowOutcome outcome = NextShow(AdsSdkFormat::Interstitial);
  // Spent even when the outcome is a failure, so another LoadInterstitial is needed before the
  // next try.
  interstitialReady_ = false;
  if (outcome.kind == AdsShowOutcome::Kind::Fail) {
    FailShow(AdsSdkFormat::Interstitial, outcome.error);
    return;
  }
  BeginShow(AdsSdkFormat::Interstitial, outcome);
}

bool StandInAdsSdk::IsRewardedVideoAvailable() {
  const bool available = rewardedAvailable_ && !showing_;
  RecordCall("isRewardedVideoAvailable", Json{{"result", available}});
  return available;
}

void StandInAdsSdk::ShowRewardedVideo() {
  RecordCall("showRewardedVideo");
  if (showing_) {
    FailShow(AdsSdkFormat::RewardedVideo, {RewardedShowingCode, "Can't show an ad while another ad is showing"});
    return;
  }
  if (!rewardedAvailable_) {
    FailShow(AdsSdkFormat::RewardedVideo, NoFillError());
    return;
  }
  AdsShowOutcome outcome = NextShow(AdsSdkFormat::RewardedVideo);
  // Unlike an interstitial, a video whose show fails stays available: the flag is cleared further
  // down, and only for a show that begins.
  if (outcome.kind == AdsShowOutcome::Kind::Fail) {
    FailShow(AdsSdkFormat::RewardedVideo, outcome.error);
    return;
  }
  rewardedAvailable_ = false;
  BeginShow(AdsSdkFormat::RewardedVideo, outcome);
}

// ---------------------------------------------------------------- shows

void StandInAdsSdk::FailShow(AdsSdkFormat format, AdsSdkError error) {
  // Reports the failure and leaves showing_ alone, so an ad already on screen carries on
  // undisturbed.
  Queue(0, [this, format, error] {
    RecordCallback(format == AdsSdkFormat::Interstitial ? "interstitialShowFailed" : "rewardedVideoShowFailed",
                   ErrorPayload(error));
    if (format == AdsSdkFormat::Interstitial) {
      OnInterstitialShowFailed.Invoke(error);
    } else {
      OnRewardedVideoShowFailed.Invoke(error);
    }
  });
}

// Marks the show as running at once, so a second Show call in the same frame is refused, and then
// queues its opening events. With equal due times they arrive in the order written here: for an
// interstitial opened, show succeeded, impression; for a video availability false, opened,
// impression.
void StandInAdsSdk::BeginShow(AdsSdkFormat format, const AdsShowOutcome& outcome) {
  showing_ = format;
  showOutcome_ = outcome;
  // Callbacks that capture this id do nothing once a later show has raised showId_.
  const std::uint64_t showId = ++showId_;
  if (format == AdsSdkFormat::Interstitial) {
    Queue(0, [this, showId] {
      if (showId != showId_) return;
      RecordCallback("interstitialOpened");
      OnInterstitialOpened.Invoke();
      OpenPresentation(showId);
    });
    Queue(0, [this, showId] {
      if (showId != showId_) return;
      RecordCallback("interstitialShowSucceeded");
      OnInterstitialShowSucceeded.Invoke();
    });
    // The impression checks no show id, so it is reported even if a newer show has begun by then.
    Queue(0, [this] { RaiseImpression(MakeImpression(AdsSdkAdUnit::Interstitial)); });
  } else {
    Queue(0, [this] {
      RecordCallback("rewardedVideoAvailabilityChanged", Json{{"available", false}});
      OnRewardedVideoAvailabilityChanged.Invoke(false);
    });
    Queue(0, [this, showId] {
      if (showId != showId_) return;
      RecordCallback("rewardedVideoOpened");
      OnRewardedVideoOpened.Invoke();
      OpenPresentation(showId);
    });
    Queue(0, [this] { RaiseImpression(MakeImpression(AdsSdkAdUnit::RewardedVideo)); });
  }
  if (outcome.click) {
    Queue(0, [this, showId] {
      if (showId == showId_) ClickShowing();
    });
  }
  if (options_.presentation == AdsPresentation::Headless) {
    // Without buttons the outcome decides the ending: Complete counts as watched, Skip does not.
    // The end is queued after the opening events, so even a duration of 0 comes after them.
    const bool watched = outcome.kind == AdsShowOutcome::Kind::Complete;
    Queue(options_.showDuration, [this, showId, watched] { EndShow(showId, watched); });
  }
}

void StandInAdsSdk::OpenPresentation(std::uint64_t showId) {
  if (options_.presentation != AdsPresentation::Overlay || overlay_) return;
  AdOverlay::Handlers handlers;
  // With the overlay open, the pressed button decides whether the ad was watched, not the Complete
  // or Skip of the outcome; click and rewardAfterClose still apply.
  handlers.onWatch = [this, showId] { EndShow(showId, true); };
  handlers.onClose = [this, showId] { EndShow(showId, false); };
  handlers.onClick = [this, showId] {
    if (showId == showId_) ClickShowing();
  };
  const bool rewarded = showing_ == AdsSdkFormat::RewardedVideo;
  overlay_ = AdOverlay::Open(rewarded ? "Rewarded video" : "Interstitial", std::move(handlers));
  if (!overlay_) {
    // Nowhere to draw it: end it as a headless show would.
    Log::Warning("The ad overlay could not be opened; the ad ends by itself");
    const bool watched = showOutcome_.kind == AdsShowOutcome::Kind::Complete;
    Queue(options_.showDuration, [this, showId, watched] { EndShow(showId, watched); });
  }
}

void StandInAdsSdk::FinishShow(bool watched) {
  // Does nothing when no ad is showing. The ending queued for a headless show then finds showing_
  // empty and is ignored.
  if (showing_) EndShow(showId_, watched);
}

void StandInAdsSdk::ClickShowing() {
  // Interstitials have no click event to raise, so a tap on theirs goes unreported.
  if (showing_ != AdsSdkFormat::RewardedVideo) return;
  // The SDK reports its own placement, never the game's.
  Queue(0, [this] {
    const AdsSdkPlacement placement = DefaultRewardedPlacement();
    RecordCallback("rewardedVideoClicked", PlacementPayload(placement));
    OnRewardedVideoClicked.Invoke(placement);
  });
}

void StandInAdsSdk::EndShow(std::uint64_t showId, bool watched) {
  // Buttons, the timer and FinishShow can all try to end the same show; the first one wins, and
  // the id keeps a late timer from ending a newer show.
  if (!showing_ || showId != showId_) return;
  const AdsSdkFormat format = *showing_;
  // Cleared before the closing events are queued, so their handlers can already load or show the
  // next ad.
  showing_.reset();
  // Kept until this call ends: a button of the overlay may be what called it.
  auto overlay = std::move(overlay_);
  if (format == AdsSdkFormat::Interstitial) {
    Queue(0, [this] {
      RecordCallback("interstitialClosed");
      OnInterstitialClosed.Invoke();
    });
    return;
  }
  auto reward = [this] {
    const AdsSdkPlacement placement = DefaultRewardedPlacement();
    RecordCallback("rewardedVideoRewarded", PlacementPayload(placement));
    OnRewardedVideoRewarded.Invoke(placement);
  };
  // The flag sets the order of the closing events. A watched video normally gives rewarded then
  // closed, with the flag set closed then rewarded, and an unwatched one just closed.
  const bool rewardLast = showOutcome_.rewardAfterClose;
  if (watched && !rewardLast) Queue(0, reward);
  Queue(0, [this] {
    RecordCallback("rewardedVideoClosed");
    OnRewardedVideoClosed.Invoke();
  });
  if (watched && rewardLast) Queue(0, reward);
  // The video was used up when the show began, so the next one is fetched without the game asking.
  FetchRewardedVideo(options_.loadLatency);
}

GameObject* StandInAdsSdk::OverlayObject() const { return overlay_ ? overlay_->Root() : nullptr; }

// ---------------------------------------------------------------- rewarded-video fetching

void StandInAdsSdk::FetchRewardedVideo(double delay) {
  // At most one fetch is under way, and none starts while a video is waiting to be shown.
  if (rewardedFetching_ || rewardedAvailable_) return;
  rewardedFetching_ = true;
  Queue(delay, [this] {
    rewardedFetching_ = false;
    if (rewardedAvailable_) return;
    // Chosen when the fetch ends, unlike the other formats, so a script or mode set during the
    // delay still counts.
    AdsLoadOutcome outcome = NextLoad(AdsSdkFormat::RewardedVideo);
    if (outcome.fill) {
      rewardedAvailable_ = true;
      RecordCallback("rewardedVideoAvailabilityChanged", Json{{"available", true}});
      OnRewardedVideoAvailabilityChanged.Invoke(true);
      return;
    }
    const std::string instanceId = "0";
    RecordCallback("rewardedVideoLoadFailed", Json{{"instanceId", instanceId}, {"error", ErrorPayload(outcome.error)}});
    OnRewardedVideoLoadFailed.Invoke(instanceId, outcome.error);
    // Retries until a fetch fills. With a delay of 0 the fetching stops here for good: Init starts
    // it only once, and EndShow needs a video that was shown.
    if (options_.rewardedRetryDelay > 0) FetchRewardedVideo(options_.rewardedRetryDelay);
  });
}

// ---------------------------------------------------------------- control

void StandInAdsSdk::SetMode(AdsSdkMode mode) { options_.mode = mode; }
// Callbacks already queued keep their due time; the new value applies from the next one queued.
void StandInAdsSdk::SetLoadLatency(double seconds) { options_.loadLatency = std::max(0.0, seconds); }
void StandInAdsSdk::SetShowDuration(double seconds) { options_.showDuration = std::max(0.0, seconds); }

void StandInAdsSdk::ScriptLoad(AdsSdkFormat format, AdsLoadOutcome outcome) {
  scriptedLoads_[static_cast<int>(format)].push_back(std::move(outcome));
}

void StandInAdsSdk::ScriptShow(AdsSdkFormat format, AdsShowOutcome outcome) {
  // Banners have no show outcome to choose, so an entry here would never be taken.
  if (format == AdsSdkFormat::Banner) {
    Log::Warning("Banner shows are not scripted; the outcome is ignored");
    return;
  }
  scriptedShows_[static_cast<int>(format)].push_back(std::move(outcome));
}

// Drops the outcomes not yet used; the mode, times and other options set by a script stay.
void StandInAdsSdk::ClearScript() {
  for (auto& q : scriptedLoads_)
    q.clear();
  for (auto& q : scriptedShows_)
    q.clear();
}

bool StandInAdsSdk::ApplyScript(const nlohmann::json& script, std::string_view source) {
  // Everything is parsed into copies and put in place only after the whole script has passed, so
  // an error near the end changes nothing. For example, in fill mode with empty lists, {\"mode\":
  // \"offline\", \"loads\": {\"interstitial\": [\"fail\", \"fill\"]}} makes the first interstitial
  // load fail with no ads, the second fill, and the third fail as offline.
  AdsSdkOptions options = options_;
  std::array<std::vector<AdsLoadOutcome>, 3> loads;
  std::array<std::vector<AdsShowOutcome>, 3> shows;
  try {
    if (!script.is_object()) throw ScriptError{"the script must be a JSON object"};
    for (const auto& [key, value] : script.items()) {
      if (key == "mode") {
        auto mode = value.is_string() ? ParseAdsSdkMode(value.get<std::string>()) : std::nullopt;
        if (!mode) throw ScriptError{"\"mode\" must be \"fill\" or \"offline\""};
        options.mode = *mode;
      } else if (key == "loadLatency") {
        options.loadLatency = ReadSeconds(value, key);
      } else if (key == "showDuration") {
        options.showDuration = ReadSeconds(value, key);
      } else if (key == "rewardedRetryDelay") {
        options.rewardedRetryDelay = ReadSeconds(value, key);
      } else if (key == "network") {
        if (!value.is_string()) throw ScriptError{"\"network\" must be a text"};
        options.network = value.get<std::string>();
      } else if (key == "revenue") {
        if (value.is_null()) {
          // Null removes the revenue, so impressions then carry none; leaving the key out keeps
          // the present value.
          options.revenue.reset();
        } else if (value.is_number() && std::isfinite(value.get<double>())) {
          options.revenue = value.get<double>();
        } else {
          throw ScriptError{"\"revenue\" must be a number or null"};
        }
      } else if (key == "loads" || key == "shows") {
        if (!value.is_object()) throw ScriptError{"\"" + key + "\" must be an object of lists by format"};
        for (const auto& [formatKey, list] : value.items()) {
          auto at = std::find(std::begin(kFormatKeys), std::end(kFormatKeys), formatKey);
          // Banner is the first key and is refused under \"shows\", in line with ScriptShow.
          if (at == std::end(kFormatKeys) || (key == "shows" && at == std::begin(kFormatKeys))) {
            throw ScriptError{"\"" + key + "\" has no format \"" + formatKey + "\""};
          }
          if (!list.is_array()) throw ScriptError{"\"" + key + "." + formatKey + "\" must be a list"};
          const auto index = static_cast<std::size_t>(at - std::begin(kFormatKeys));
          for (const auto& item : list) {
            if (key == "loads") {
              loads[index].push_back(ParseLoad(item));
            } else {
              shows[index].push_back(ParseShow(item));
            }
          }
        }
      } else {
        // An unknown key at the top level is only skipped, whereas an unknown format inside a list
        // refuses the script.
        Log::Warning("Ads SDK script " + std::string(source) + ": unknown key \"" + key + "\" is skipped");
      }
    }
  } catch (const ScriptError& error) {
    Log::Error("Ads SDK script " + std::string(source) + ": " + error.text + "; the script is not used");
    return false;
  }
  options_ = std::move(options);
  // Outcomes are added behind those still waiting, so applying the same script twice doubles its
  // lists. ClearScript first gives a fresh start.
  for (std::size_t i = 0; i < 3; ++i) {
    for (auto& o : loads[i])
      scriptedLoads_[i].push_back(std::move(o));
    for (auto& o : shows[i])
      scriptedShows_[i].push_back(std::move(o));
  }
  return true;
}

bool StandInAdsSdk::LoadScriptFile(const std::filesystem::path& path) {
  std::string text;
  auto status = FileIO::ReadAll(path, text);
  if (!status.Ok()) {
    Log::Error("Ads SDK script: " + status.message);
    return false;
  }
  // Parsed without exceptions, so broken JSON comes back as a discarded value and the options and
  // lists stay as they were.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    Log::Error("Ads SDK script " + path.string() + ": not valid JSON; the script is not used");
    return false;
  }
  return ApplyScript(json, path.string());
}

} // namespace engine::sdk
