/*
 * Offers a hint and a level skip through gate_ and remembers in id_ which was asked for: 1 for the
 * hint, 0 for the skip. The callback handed to the gate sets id_, and the reward handler later
 * turns it into an event and hides the screen. Rewards are listened for from OnShow until OnHide.
 */
#include "screens/hint/HintPresenter.h"

#include <memory>

#include "framework/Callback.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {

HintPresenter::HintPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                             services::IAdAdapter& ads, framework::DialogManager* dialogManager)
    : BaseViewPresenter(scenePresenter, transform), ads_(ads), dialogManager_(dialogManager),
      gate_(ads, dialogManager) {}

bool HintPresenter::ConsumeHelpRequest() {
  // Read before the reset, which would otherwise wipe the answer; -1 means no request.
  const bool asked = id_ != -1;
  ResetHint();
  return asked;
}

void HintPresenter::SetActiveHintButton(bool active) {
  if (hintView_) hintView_->SetActiveHintButton(active);
}

void HintPresenter::AddViews() {
  EnsureViewTemplate<HintView>(GetTransform(), kViewTemplate);
  hintView_ = AddView<HintView>(true);
  if (hintView_) {
    hintClick_ = hintView_->OnHintClick.Subscribe([this] { HintHandler(); });
    skipClick_ = hintView_->OnSkipClick.Subscribe([this] { SkipHandler(); });
  }
  // A request belongs to the level it was made in: whichever way that level's completion
  // went, the next level (or a restart) starts without one.
  std::weak_ptr<BaseViewPresenter<>> weak = weak_from_this();
  // Holds the presenter weakly, so the bus listeners neither keep it alive nor touch it once it is
  // gone.
  auto forget = [weak] {
    if (auto self = weak.lock()) static_cast<HintPresenter&>(*self).ResetHint();
  };
  framework::EventBus::AddListener(framework::EventKey::NextLevel, framework::Callback<>(forget));
  framework::EventBus::AddListener(framework::EventKey::Restart, framework::Callback<>(forget));
}

void HintPresenter::OnShow() {
  gate_.Listen([this](const services::RewardData&) { RewardHandler(); });
}

void HintPresenter::OnHide() { gate_.StopListening(); }

void HintPresenter::SkipHandler() {
  // id_ is set in the callback, not by the click itself.
  gate_.Request(kSkipRewardId, kSkipPlacement, [this] { id_ = 0; });
}

void HintPresenter::HintHandler() {
  gate_.Request(kHintRewardId, kHintPlacement, [this] { id_ = 1; });
}

void HintPresenter::RewardHandler() {
  // UseHelp goes out for both kinds, followed by ShowHint for 1 or LevelComplete for 0. With any
  // other id nothing is broadcast and the screen just hides.
  if (id_ == 0 || id_ == 1) {
    framework::EventBus::Broadcast(framework::EventKey::UseHelp);
    framework::EventBus::Broadcast(id_ == 1 ? framework::EventKey::ShowHint : framework::EventKey::LevelComplete);
  }
  Hide();
}

} // namespace screens
