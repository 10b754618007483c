#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "screens/common/RewardedGate.h"
#include "screens/hint/HintView.h"
#include "services/ads/IAdAdapter.h"

namespace framework {
class DialogManager;
}

namespace screens {

// The skip and hint overlay of play. A rewarded skip completes the level, a rewarded hint
// plays the hand hint. It also remembers which kind of help the player last asked for, so
// that the level's completion shows no forced interstitial.
class HintPresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/Hint/HintView";
  static constexpr const char* kSkipRewardId = "skip";
  static constexpr const char* kSkipPlacement = "SkipLevel";
  static constexpr const char* kHintRewardId = "hint";
  static constexpr const char* kHintPlacement = "HintLevel";

  // The adapter must outlive the presenter; a null dialog manager only loses the notices.
  HintPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                services::IAdAdapter& ads, framework::DialogManager* dialogManager);

  // A skip, or a hint, was asked for since the last reset; set at the request, whether or
  // not the video paid.
  bool JustSkip() const { return id_ == 0; }
  bool JustHint() const { return id_ == 1; }
  void ResetHint() { id_ = -1; }
  // Whether either kind was asked for, and forgets it: what a level's completion reads.
  bool ConsumeHelpRequest();

  void SetActiveHintButton(bool active);
  HintView* View() const { return hintView_.Get(); }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;
  void OnHide() override;

private:
  void HintHandler();
  void SkipHandler();
  void RewardHandler();

  services::IAdAdapter& ads_;
  framework::DialogManager* dialogManager_;
  // The view is a scene object: the presenter may outlive it.
  engine::Ref<HintView> hintView_;
  // -1 nothing asked, 0 skip asked, 1 hint asked.
  int id_ = -1;
  RewardedGate gate_;
  engine::Subscription hintClick_;
  engine::Subscription skipClick_;
};

} // namespace screens
