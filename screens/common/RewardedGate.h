#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "services/ads/AdValues.h"
#include "services/ads/IAdAdapter.h"

namespace framework {
class DialogManager;
}

namespace screens {

// The one way a screen asks for a rewarded video. A button's handler calls Request: with
// a video ready the request is remembered and the video shown; without one the player
// gets the "AdNotAvailable" notice and nothing else changes. The reward comes later
// through the adapter's rewarded event, to the handler the screen gave:
//   - while shown: Listen when the screen shows, StopListening when it hides;
//   - per request: RequestOnce subscribes the handler for that one request only.
// A gate pays only the request it made, once: a reward that matches no pending request
// of this gate (another screen's video, a second reward) is ignored. The ad network may
// report a reward after the video has closed, so a closed video keeps its request until
// the next video is asked for (by any screen) or the screen stops listening; a show that
// fails drops it at once. Only the latest request of all gates is answered, since the
// adapter reports every reward as the last video it showed.
class RewardedGate {
public:
  using Handler = std::function<void(const services::RewardData&)>;

  // The adapter and the dialog manager must outlive the gate (the game context holds
  // both for the whole run); a null manager only means no notice can be shown.
  RewardedGate(services::IAdAdapter& ads, framework::DialogManager* dialogManager);
  // Through the running game context; without one the gate reaches the do-nothing ads.
  RewardedGate();
  ~RewardedGate() = default;
  RewardedGate(const RewardedGate&) = delete;
  RewardedGate& operator=(const RewardedGate&) = delete;

  // True when the video was asked for. `onRequest` runs right before the show, when a
  // video is ready: the place to remember what the press was for (some adapters reward
  // inside Show).
  bool Request(const services::RewardData& request, const std::function<void()>& onRequest = {});
  bool Request(std::string_view rewardId, std::string_view placement, const std::function<void()>& onRequest = {});

  // While shown: `handler` runs for this gate's rewards until StopListening. A second
  // Listen replaces the handler.
  void Listen(Handler handler);
  // Drops the handler and any pending request; nothing when not listening.
  void StopListening();
  bool IsListening() const { return static_cast<bool>(listener_); }

  // Per request: `handler` runs for this request's reward and is then dropped; it is
  // also dropped when the video ends without a reward, at StopListening, and when a
  // later request takes its place, so one gate never holds more than one. For screens
  // that use this form only.
  bool RequestOnce(const services::RewardData& request, Handler handler);

  // A request of this gate is the latest one of all and has not been paid or dropped.
  bool HasPending() const { return IsLatest(); }
  const std::optional<services::RewardData>& Pending() const { return pending_; }

  services::IAdAdapter& Ads() const { return ads_; }

  // Opens the "AdNotAvailable" notice; false when it could not be opened.
  static bool ShowAdNotAvailable(framework::DialogManager* dialogManager);

private:
  void EnsureSubscribed();
  void Unsubscribe();
  void OnRewarded(const services::RewardData& reward);
  void OnClosed();
  void OnShowFailed();
  void DropPending();
  bool IsLatest() const;

  services::IAdAdapter& ads_;
  framework::DialogManager* dialogManager_;
  Handler listener_;
  bool once_ = false;
  std::optional<services::RewardData> pending_;
  // Which request of all gates it was, to tell it from a later one.
  std::uint64_t serial_ = 0;
  engine::Subscription rewarded_;
  engine::Subscription closed_;
  engine::Subscription showFailed_;
};

} // namespace screens
