#include "screens/common/RewardedGate.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "framework/localization/LocalizeExtensions.h"
#include "game/context/GameContext.h"
#include "screens/common/AutoHideNotificationDialog.h"
#include "services/ads/NullAdAdapters.h"

namespace screens {
namespace {

// Stands in for the context's ads before it has built them: never ready.
class NoAds final : public services::IAdAdapter {
public:
  services::IBannerAdapter& Banner() override { return *services::NullBannerAdapter::Instance(); }
  services::IInterstitialAdapter& Interstitial() override { return *services::NullInterstitialAdapter::Instance(); }
  services::IRewardVideoAdapter& RewardVideo() override { return *services::NullRewardVideoAdapter::Instance(); }
  void SetPause(bool) override {}
};

services::IAdAdapter& ContextAds() {
  game::GameContext* context = game::GameContext::Instance();
  if (context && context->IsInitialized()) return context->Ads();
  static NoAds none;
  return none;
}

framework::DialogManager* ContextDialogs() {
  game::GameContext* context = game::GameContext::Instance();
  return context ? context->DialogManager() : nullptr;
}

// Requests of every gate so far; the adapter answers the last video shown.
std::uint64_t& LatestSerial() {
  static std::uint64_t serial = 0;
  return serial;
}

std::string Describe(const services::RewardData& reward) {
  return reward.RewardId() + "/" + reward.AdPlacement().ToString();
}

} // namespace

RewardedGate::RewardedGate(services::IAdAdapter& ads, framework::DialogManager* dialogManager)
    : ads_(ads), dialogManager_(dialogManager) {}

RewardedGate::RewardedGate() : RewardedGate(ContextAds(), ContextDialogs()) {}

bool RewardedGate::ShowAdNotAvailable(framework::DialogManager* dialogManager) {
  return AutoHideNotificationDialog::Open(dialogManager, framework::LocalizeExtensions::Localize("AdNotAvailable")) !=
         nullptr;
}

bool RewardedGate::Request(const services::RewardData& request, const std::function<void()>& onRequest) {
  services::IRewardVideoAdapter& video = ads_.RewardVideo();
  if (!video.IsReady()) {
    ShowAdNotAvailable(dialogManager_);
    return false;
  }
  if (onRequest) onRequest();
  // Remembered before the show: an adapter may reward inside it.
  pending_ = request;
  serial_ = ++LatestSerial();
  video.Show(request);
  return true;
}

bool RewardedGate::Request(std::string_view rewardId, std::string_view placement,
                           const std::function<void()>& onRequest) {
  return Request(services::RewardData(std::string(rewardId), services::AdPlacement(std::string(placement))), onRequest);
}

void RewardedGate::Listen(Handler handler) {
  // A request made while nothing listened could not see its video end: a fresh showing
  // starts without it.
  if (!rewarded_.Active()) pending_.reset();
  listener_ = std::move(handler);
  once_ = false;
  EnsureSubscribed();
}

void RewardedGate::StopListening() {
  listener_ = {};
  once_ = false;
  pending_.reset();
  Unsubscribe();
}

bool RewardedGate::RequestOnce(const services::RewardData& request, Handler handler) {
  if (!ads_.RewardVideo().IsReady()) {
    ShowAdNotAvailable(dialogManager_);
    return false;
  }
  // One subscription at most: this request replaces any earlier one.
  listener_ = std::move(handler);
  once_ = true;
  EnsureSubscribed();
  return Request(request);
}

void RewardedGate::EnsureSubscribed() {
  if (rewarded_.Active()) return;
  services::IRewardVideoAdapter& video = ads_.RewardVideo();
  rewarded_ = video.OnRewarded.Subscribe([this](const services::RewardData& reward) { OnRewarded(reward); });
  closed_ = video.OnVideoClosed.Subscribe([this] { OnClosed(); });
  showFailed_ = video.OnShowFailed.Subscribe([this](const services::AdError&) { OnShowFailed(); });
}

void RewardedGate::Unsubscribe() {
  rewarded_.Reset();
  closed_.Reset();
  showFailed_.Reset();
}

bool RewardedGate::IsLatest() const { return pending_.has_value() && serial_ == LatestSerial(); }

void RewardedGate::OnClosed() {
  // The reward may still follow; a request that a later one replaced never will be paid.
  if (pending_ && !IsLatest()) DropPending();
}

void RewardedGate::OnShowFailed() {
  // Another gate's show failing says nothing of this gate's video.
  if (IsLatest()) DropPending();
}

void RewardedGate::OnRewarded(const services::RewardData& reward) {
  if (pending_ && !IsLatest()) {
    // Superseded: the reward is for a later video.
    DropPending();
    return;
  }
  if (!pending_ || !(*pending_ == reward)) {
    if (listener_) engine::Log::Info("Reward " + Describe(reward) + " is not for this screen's request; ignored");
    return;
  }
  pending_.reset();
  Handler handler = listener_;
  if (once_) {
    // Removed first, as the handler may ask for another video.
    listener_ = {};
    once_ = false;
    Unsubscribe();
  }
  if (handler) handler(reward);
}

void RewardedGate::DropPending() {
  if (!pending_) return;
  pending_.reset();
  if (once_) {
    // The per-request handler goes with its request, so no later reward pays it.
    listener_ = {};
    once_ = false;
    Unsubscribe();
  }
}

} // namespace screens
