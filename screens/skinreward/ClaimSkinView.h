#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"
#include "screens/common/Shake.h"

namespace screens {

// The reward skin on offer: a preview of the hero wearing it, a keep button (by video, or
// free once) and a no-thanks button that grows in after a while.
class ClaimSkinView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "ClaimSkinView";

  void Initialize() override;
  // The base show at full scale, the preview and the first group on, and the controls
  // after msShowControlGroup.
  void Show() override;
  // The preview off and the no-thanks tween stopped, then the view shrinks away and hides.
  void Hide() override;

  // The preview wears the skin, slots back in their setup pose.
  void SetPreviewAnimation(const std::string& skinName);
  // The no-thanks button grows from nothing after delayLoseIt.
  void ShowLoseItButton();
  void SetActiveClaimButton(bool active);
  void SetActiveVideoImage(bool active);
  void SetActiveNoThankButton(bool active);
  void SetActiveWarningText(bool active);
  void SetActiveDialogText(bool active);
  void SetActiveDialogObject(bool active);
  void SetTextClaimButton(const std::string& text);
  void SetKeepDialogText(const std::string& text);
  void SpawnConfettiEffect();
  void ShakeAdButton();

  engine::ui::Button* ClaimButton() const { return claimBut_.Get(); }
  engine::ui::Button* LoseItButton() const { return loseItBut_.Get(); }
  engine::skeleton::SkeletonGraphic* Preview() const { return skeletonGraphic_.Get(); }
  engine::ui::Text* KeepDialogText() const { return keepDialogText_.Get(); }
  engine::ui::Text* ClaimText() const { return claimText_.Get(); }
  engine::GameObject* VideoImage() const { return videoImage_.Get(); }
  engine::GameObject* WarningObject() const;
  engine::GameObject* ControlGroup() const { return controlGroup_.Get(); }
  const engine::Tween& LoseItTween() const { return tweenLoseIt_; }

  engine::Event<> OnClickClaim;
  engine::Event<> OnClickLoseIt;

  // Object paths "claimBut", "loseItBut", "shake", "skeletonGraphic", "warningText",
  // "keepDialogText", "claimText", "keepDialogObject", "confettiRoot", "videoImage",
  // "ui_1", "controlGroup"; "confettiPrefab" (a template path); seconds "delayLoseIt",
  // "animateLoseItDuration"; milliseconds "msShowControlGroup".
  static void ReadFields(ClaimSkinView& view, engine::ComponentFields& fields);

protected:
  void OnDestroy() override;

private:
  framework::ComponentSlot<engine::ui::Button> claimBut_;
  framework::ComponentSlot<engine::ui::Button> loseItBut_;
  framework::ComponentSlot<Shake> shake_;
  framework::ComponentSlot<engine::skeleton::SkeletonGraphic> skeletonGraphic_;
  framework::ComponentSlot<engine::ui::Text> warningText_;
  framework::ComponentSlot<engine::ui::Text> keepDialogText_;
  framework::ComponentSlot<engine::ui::Text> claimText_;
  float delayLoseIt_ = 1.5f;
  float animateLoseItDuration_ = 0.3f;
  engine::TemplateRef confettiPrefab_;
  engine::Ref<engine::GameObject> keepDialogObject_;
  engine::Ref<engine::Transform> confettiRoot_;
  engine::Ref<engine::GameObject> videoImage_;
  engine::Ref<engine::GameObject> ui_1_;
  engine::Ref<engine::GameObject> controlGroup_;
  float msShowControlGroup_ = 1000;
  // Stopped by its handle when the view hides.
  engine::Tween tweenLoseIt_;
  engine::Tween shrink_;
  int controlGroupCallId_ = 0;
  bool shown_ = false;
  bool isDestroy_ = false;
  engine::Subscription claimClick_;
  engine::Subscription loseItClick_;
};

} // namespace screens
