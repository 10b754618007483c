#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "screens/common/RewardedGate.h"
#include "screens/gameover/GameOverView.h"
#include "services/ads/IAdAdapter.h"

namespace framework {
class DialogManager;
}

namespace screens {

// The lost level: shows itself on "gover" and counts down to a reload of the scene, which
// plays the level again. Giving up reloads at once; a rewarded skip video completes the
// level instead.
class GameOverPresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/GameOver/GameOverView";
  static constexpr const char* kSkipRewardId = "skip";
  static constexpr const char* kSkipPlacement = "SkipLevel";

  // The adapter must outlive the presenter; a null dialog manager only loses the notices.
  GameOverPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                    services::IAdAdapter& ads, framework::DialogManager* dialogManager);

  GameOverView* View() const {
    EnsureViews();
    return view_.Get();
  }
  // The running countdown; empty when none runs.
  const engine::Tween& Countdown() const { return countdown_; }

protected:
  void AddViews() override;
  void OnInitialize() override;
  void AddChildren() override {}
  void OnShow() override;
  void OnHide() override;

private:
  void GameOverHandler();
  void HintHandler();
  void GiveUpHandler();
  void RewardHandler();

  services::IAdAdapter& ads_;
  framework::DialogManager* dialogManager_;
  // The view is a scene object: the presenter may outlive it.
  engine::Ref<GameOverView> view_;
  // Stopped by its handle: hiding ends this countdown and no other tween.
  engine::Tween countdown_;
  RewardedGate gate_;
  engine::Subscription hintClick_;
  engine::Subscription giveUpClick_;
};

} // namespace screens
