#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "screens/common/ResourcePresenter.h"
#include "screens/levelcomplete/ResultScreensHost.h"

namespace game {
class GameContext;
}

namespace level {

class GameplayScene;

// The screens over level play: the coin counter, the level complete screen and the game
// over overlay from the start; the end of levels and the hint overlay once they are due;
// the skin reward when a won level gives a skin. It also owns the level caption and the
// replay button.
class GameplayPresenter : public framework::BaseScenePresenter<GameplayScene>, public screens::IResultScreensHost {
public:
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<engine::ui::Button> replayButton;

  // Adds the end-of-levels screen and the hint overlay when they are due.
  void CheckShowUI(game::GameContext& context);
  void CheckShowUI() override;
  void ShowSkinShop() override;
  bool ShowRenterOffer() override;

  // "LEVEL 3": the localized word in upper case and the stage.
  void UpdateLevelText(int stageId);
  void ShowLevelTextView();
  void ShowResourceView();
  void InitializeRenterView();
  void InitializeSkinRewardView();
  void InitSkinView();
  void InitializeHintView();
  void Exit() override;

  const std::shared_ptr<screens::ResourcePresenter>& Resources() const { return resourcePresenter_; }

protected:
  void Initialize(GameplayScene& scene) override;

private:
  game::GameContext* Context() const;
  void ReplayClicked();

  std::shared_ptr<screens::ResourcePresenter> resourcePresenter_;
  engine::Subscription replayClick_;
};

} // namespace level
