#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"
#include "screens/common/CoinTransition.h"
#include "screens/common/Shake.h"

namespace screens {

// The won level: the coin total counting up, the level's coins and the video offer that
// multiplies them, the bar towards the level's skin, and the routing buttons.
class LevelCompleteView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "LevelCompleteView";

  // Base initialization, the buttons wired to the events, one confetti in the pool.
  void Initialize() override;

  // The video, replay and next buttons together.
  void SetActiveButtons(bool active);
  // Whether the screen's buttons take touches.
  void SetActiveControl(bool active);
  void SpawnConfettiEffect();
  void ShakeAdButton();

  // Each of these first switches its button off, so an active one comes on again.
  void SetActiveSkinBut(bool active);
  void SetActiveMansionBut(bool active);
  void SetActiveNextLevelBut(bool active);
  void SetActiveAdCoinButton(bool active);
  void SetActiveReplayButton(bool active);
  void SetActiveHomeButton(bool active);

  void SetCurrentCoin(int amount);
  void SetRewardCoin(int amount);
  void SetRewardAdCoin(int amount);
  // "X" and the number.
  void SetMultiplierText(int multiplier);
  // The bar from `from` to `to` over `duration`, with its percentage text; then `onComplete`.
  void SetSkinPercentage(float from, float to, float duration, std::function<void()> onComplete);
  // The coin total counts from `current` to `end`.
  void TweenCoinTo(int current, int end, float duration);
  // Both coin flights land on the coin icon.
  void SetTargetCoinTrasition();
  void PlayCoinEffectDefault();
  void PlayCoinEffectClaimAds();
  void SetSpriteSkinPreview(std::shared_ptr<engine::Sprite> sprite);
  void SetActiveSkinPreview(bool active);
  // The skeletal preview wears the skin, slots back in their setup pose.
  void SetSkeletalSkinPreview(const std::string& skinName);
  void SetActiveSkeletalPreview(bool active);
  void SetActiveSkinBackground(bool active);
  void SetActiveSkinFill(bool active);
  void SetActiveStage(bool active);

  engine::ui::Text* CurrentCoinText() const { return currentCoinText_.Get(); }
  engine::ui::Text* CoinAmountText() const { return coinAmountText_.Get(); }
  engine::ui::Text* ClaimAdCoinText() const { return claimAdCoinText_.Get(); }
  engine::ui::Text* MultiplierText() const { return multiplierText_.Get(); }
  engine::ui::Text* SkinPercentageText() const { return skinPercentageText_.Get(); }
  engine::ui::Image* SkinProgressFill() const { return skinProgressFill_.Get(); }
  engine::skeleton::SkeletonGraphic* SkeletalPreview() const { return skeletonGraphic_.Get(); }
  engine::ui::GraphicRaycaster* ControlRaycaster() const { return controlRaycaster_.Get(); }
  engine::ui::Button* HomeButton() const { return homeBtn_.Get(); }
  engine::ui::Button* ReplayButton() const { return replayBtn_.Get(); }
  engine::ui::Button* NextLevelButton() const { return nextLevelBtn_.Get(); }
  engine::ui::Button* ClaimCoinAdsButton() const { return claimCoinAdsBtn_.Get(); }
  engine::ui::Button* SkinButton() const { return skinBtn_.Get(); }
  engine::ui::Button* MansionButton() const { return mansionBtn_.Get(); }
  engine::GameObject* CoinIcon() const { return coinIcon_.Get(); }
  CoinTransition* CoinTransitionDefault() const { return coinTransitionDefault_.Get(); }
  CoinTransition* CoinTransitionClaimAds() const { return coinTransitionClaimAds_.Get(); }
  // The skin bar's tween is running.
  bool IsSkinBarRunning() const;

  engine::Event<> OnClickReplay;
  engine::Event<> OnClickNextLevel;
  engine::Event<> OnClickClaimAds;
  engine::Event<> OnClickHome;
  engine::Event<> OnClickSkin;
  engine::Event<> OnClickMansion;

  // Object paths "currentCoinText", "homeBtn", "replayBtn", "nextLevelBtn",
  // "claimCoinAdsBtn", "skinBtn", "mansionBtn", "skinPercentageText", "coinAmountText",
  // "claimAdCoinText", "multiplierText", "skinProgressFill", "skinBackground",
  // "skinPreview", "skeletonGraphic", "stageImg", "coinIcon", "coinTransitionDefault",
  // "coinTransitionClaimAds", "confettiEffectRoot", "shake", "controlRaycaster"; and
  // "confettiPrefab" (a template path).
  static void ReadFields(LevelCompleteView& view, engine::ComponentFields& fields);

private:
  framework::ComponentSlot<engine::ui::Text> currentCoinText_;
  framework::ComponentSlot<engine::ui::Button> homeBtn_;
  framework::ComponentSlot<engine::ui::Button> replayBtn_;
  framework::ComponentSlot<engine::ui::Button> nextLevelBtn_;
  framework::ComponentSlot<engine::ui::Button> claimCoinAdsBtn_;
  framework::ComponentSlot<engine::ui::Button> skinBtn_;
  framework::ComponentSlot<engine::ui::Button> mansionBtn_;
  framework::ComponentSlot<engine::ui::Text> skinPercentageText_;
  framework::ComponentSlot<engine::ui::Text> coinAmountText_;
  framework::ComponentSlot<engine::ui::Text> claimAdCoinText_;
  framework::ComponentSlot<engine::ui::Text> multiplierText_;
  framework::ComponentSlot<engine::ui::Image> skinProgressFill_;
  engine::Ref<engine::GameObject> skinBackground_;
  framework::ComponentSlot<engine::ui::Image> skinPreview_;
  framework::ComponentSlot<engine::skeleton::SkeletonGraphic> skeletonGraphic_;
  engine::Ref<engine::GameObject> stageImg_;
  engine::Ref<engine::GameObject> coinIcon_;
  framework::ComponentSlot<CoinTransition> coinTransitionDefault_;
  framework::ComponentSlot<CoinTransition> coinTransitionClaimAds_;
  engine::TemplateRef confettiPrefab_;
  engine::Ref<engine::Transform> confettiEffectRoot_;
  framework::ComponentSlot<Shake> shake_;
  framework::ComponentSlot<engine::ui::GraphicRaycaster> controlRaycaster_;
  int skinBarId_ = 0;
  std::vector<engine::Subscription> clicks_;
};

} // namespace screens
