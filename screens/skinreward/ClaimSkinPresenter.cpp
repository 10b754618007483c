/*
 * Offers the player a skin after a completed level, either free or for a rewarded video. OnShow
 * chooses the mode and the skin, and keeps both in freeClaim_ and skinRuntime_ for the click and
 * reward handlers. A free claim is granted in the click itself; a video claim is granted in
 * RewardHandler, which hides the view after a delay. Both end by passing the skin's name to the
 * level complete screen. OnHide clears skinRuntime_, so whatever is needed after Hide must be
 * copied first.
 */
#include "screens/skinreward/ClaimSkinPresenter.h"

#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "framework/localization/LocalizeExtensions.h"
#include "framework/utils/StringNumber.h"
#include "game/context/GameContext.h"
#include "screens/levelcomplete/LevelCompletePresenter.h"
#include "screens/levelcomplete/ResultScreenParts.h"
#include "services/analytics/FeatureRecords.h"

namespace screens {
namespace {

// The button labels are the game's own words, not per-language texts.
constexpr const char* kFreeLabel = "FREE";
constexpr const char* kVideoLabel = "获取";

} // namespace

ClaimSkinPresenter::ClaimSkinPresenter(
    framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform, game::SkinRepository& skinRepository,
    const game::WorldRepository& worldRepository, game::LevelProgression& levelProgression, services::IAdAdapter& ads,
    framework::ISaveManager& saveManager, framework::DialogManager* dialogManager, game::PlayerData& playerData,
    std::shared_ptr<services::IAnalyticTracker> tracker, framework::SpriteRepository* spriteRepository,
    std::shared_ptr<services::IConfigProvider> remoteConfig)
    : BaseViewPresenter(scenePresenter, transform), skinRepository_(skinRepository), worldRepository_(worldRepository),
      levelProgression_(levelProgression), ads_(ads), saveManager_(saveManager), dialogManager_(dialogManager),
      playerData_(playerData), tracker_(std::move(tracker)), spriteRepository_(spriteRepository),
      remoteConfig_(std::move(remoteConfig)), gate_(ads, dialogManager) {}

std::shared_ptr<ClaimSkinPresenter> ClaimSkinPresenter::Create(framework::BaseScenePresenter<>& scenePresenter,
                                                               engine::Transform* transform,
                                                               game::GameContext& context) {
  // HideAfterReward relies on weak_from_this, which yields a usable pointer only for an object
  // owned by a shared_ptr, so the presenter has to be created this way.
  return std::make_shared<ClaimSkinPresenter>(scenePresenter, transform, context.SkinRepository(), context.WorldRepo(),
                                              context.LevelProgression(), context.Ads(), context.SaveManager(),
                                              context.DialogManager(), context.PlayerData(), context.Tracker(),
                                              context.SpriteRepository(), context.RemoteConfig());
}

void ClaimSkinPresenter::AddViews() {
  EnsureViewTemplate<ClaimSkinView>(GetTransform(), kViewTemplate);
  claimSkinView_ = AddView<ClaimSkinView>(true);
  if (!claimSkinView_) return;
  claimClick_ = claimSkinView_->OnClickClaim.Subscribe([this] { ClickClaimHandler(); });
  loseItClick_ = claimSkinView_->OnClickLoseIt.Subscribe([this] { ClickLoseItHandler(); });
}

// The flag reads the other way round from the name: true shows the video icon, the no-thanks
// button and the warning of the video offer, while false hides them for a free claim.
void ClaimSkinPresenter::FreeClaim(bool active) {
  if (!claimSkinView_) return;
  claimSkinView_->SetActiveVideoImage(active);
  claimSkinView_->SetActiveNoThankButton(active);
  claimSkinView_->SetActiveWarningText(active);
}

std::shared_ptr<game::SkinRuntime> ClaimSkinPresenter::FindOfferedSkin(bool freeClaim) const {
  // The level complete screen has already moved the progression past the level.
  const int completedLevel = levelProgression_.CurrentStageId() - 1;
  // Level rows are keyed by the number as text: with CurrentStageId at 6 the completed level is 5
  // and the row looked up is "5".
  const auto row = worldRepository_.Get(framework::StringNumber::IntToText(completedLevel));
  if (freeClaim && remoteConfig_) {
    // The free skin is named remotely: only a skin of the sheet is ever granted.
    const auto value = remoteConfig_->GetValue("free_skin");
    // A missing remote value is not an error here; the search simply runs with an empty id.
    const std::string freeSkinId = value ? value->String() : std::string();
    for (const auto& skin : skinRepository_.Skins()) {
      if (skin->Id() == freeSkinId) return skin;
    }
    // Not fatal: control goes on to the level's own reward skin, and the claim stays free because
    // freeClaim_ is not changed.
    engine::Log::Warning("The remote free skin names no skin of the sheet; the level's reward skin is offered");
  }
  if (!row) {
    engine::Log::Error("No level row " + framework::StringNumber::IntToText(completedLevel) + " for its reward skin");
    return nullptr;
  }
  return skinRepository_.GetSkinRuntime(row->RewardSkin());
}

void ClaimSkinPresenter::OnShow() {
  // The stage id is already one past the completed level, hence the + 1. With FirstClaimSkinFree
  // at 3, the offer is free when CurrentStageId is 4, that is, right after level 3.
  freeClaim_ = levelProgression_.CurrentStageId() == playerData_.FirstClaimSkinFree() + 1;
  skinRuntime_ = FindOfferedSkin(freeClaim_);
  if (!claimSkinView_ || !skinRuntime_) {
    // Nothing to offer: the level complete screen takes over again.
    Hide();
    return;
  }
  claimSkinView_->SetPreviewAnimation(skinRuntime_->SkinName());
  if (freeClaim_) {
    FreeClaim(false);
    claimSkinView_->SetTextClaimButton(kFreeLabel);
    claimSkinView_->SetKeepDialogText(framework::LocalizeExtensions::Localize("KeepSkinFree"));
  } else {
    // Only the video offer listens to the gate, as a free claim never requests a video.
    gate_.Listen([this](const services::RewardData&) { RewardHandler(); });
    FreeClaim(true);
    claimSkinView_->SetTextClaimButton(kVideoLabel);
    claimSkinView_->ShowLoseItButton();
    claimSkinView_->SetKeepDialogText(framework::LocalizeExtensions::Localize("KeepSkin"));
  }
  claimSkinView_->SetActiveClaimButton(true);
  claimSkinView_->ShakeAdButton();
}

void ClaimSkinPresenter::OnHide() {
  gate_.StopListening();
  skinRuntime_ = nullptr;
}

// Needs a non-null skinRuntime_; both callers check it first. It changes the state without saving,
// so each caller must call Save afterwards.
void ClaimSkinPresenter::KeepSkin() {
  skinRuntime_->Unlock();
  playerData_.SelectedSkinId = skinRuntime_->Id();
}

void ClaimSkinPresenter::ClickClaimHandler() {
  if (!skinRuntime_ || !claimSkinView_) return;
  if (!freeClaim_) {
    // Nothing is granted yet. The unlock waits for the gate to report the reward to RewardHandler.
    gate_.Request(kRewardId, kPlacement);
    return;
  }
  claimSkinView_->SpawnConfettiEffect();
  claimSkinView_->SetKeepDialogText(framework::LocalizeExtensions::Localize("KeepSkinThankFree"));
  // Copied before Hide, because OnHide drops skinRuntime_ and the name is still needed for the
  // level complete screen.
  const std::string skinName = skinRuntime_->SkinName();
  KeepSkin();
  static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save
  claimSkinView_->SetActiveClaimButton(false);
  Hide();
  ShowOnLevelComplete(skinName);
}

void ClaimSkinPresenter::RewardHandler() {
  // A reward that finds no offered skin, for instance after OnHide has cleared it, changes
  // nothing.
  if (!skinRuntime_ || !claimSkinView_) return;
  if (tracker_) {
    tracker_->LogEvent(services::Feature_UNLOCK_ITEMS(services::UnlockItemType::skins, skinRuntime_->Name(),
                                                      services::UnlockType::watch_ads, "level_complete"));
  }
  claimSkinView_->SpawnConfettiEffect();
  claimSkinView_->SetKeepDialogText(framework::LocalizeExtensions::Localize("KeepSkinThank"));
  // The skin is unlocked and saved before the delayed hide is started, so the grant does not
  // depend on the presenter still being there when the delay ends.
  KeepSkin();
  claimSkinView_->SetActiveClaimButton(false);
  claimSkinView_->SetActiveNoThankButton(false);
  static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save

  // The routine gets a weak pointer, so waiting does not keep the presenter alive, and its own
  // copy of the name, which outlasts skinRuntime_.
  engine::Task<void> routine = HideAfterReward(weak_from_this(), skinRuntime_->SkinName());
  if (framework::BaseContext* context = Context()) static_cast<void>(context->Routines().Start(std::move(routine)));
}

// Static and with parameters by value: they are stored in the coroutine and stay valid across the
// wait, while references to the caller's locals would dangle.
engine::Task<void> ClaimSkinPresenter::HideAfterReward(std::weak_ptr<BaseViewPresenter<>> weak, std::string skinName) {
  auto wait = engine::Delay(kHideDelayMs);
  co_await wait;
  auto self = weak.lock();
  // The presenter was destroyed during the delay, so there is no view to hide.
  if (!self) co_return;
  auto& presenter = static_cast<ClaimSkinPresenter&>(*self);
  presenter.Hide();
  presenter.ShowOnLevelComplete(skinName);
}

// Declining unlocks nothing and leaves the selected skin as it is. The repository's notification
// check runs before the view hides.
void ClaimSkinPresenter::ClickLoseItHandler() {
  skinRepository_.CheckConditionNotificationSellSkill();
  Hide();
}

void ClaimSkinPresenter::ShowOnLevelComplete(const std::string& skinName) {
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  // The claim is complete without that screen; only its preview update is skipped.
  if (!scenePresenter || !scenePresenter->HasViewPresenter<LevelCompletePresenter>()) return;
  scenePresenter->GetViewPresenter<LevelCompletePresenter>()->SetSkeletalSkinPreview(skinName);
}

} // namespace screens
