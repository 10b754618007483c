#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"

namespace screens {

// The menu's first screen: the player character in the world, the pulsing tap-to-play
// picture and the buttons to every other menu screen. The world part (background and
// character) is made from its own template as scene objects, since it is drawn by the
// scene's camera and not by the screen canvas; it is active exactly while the view shows.
class HomeView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "HomeView";

  void Initialize() override;
  void Show() override;
  void Hide() override;

  // A press on the tap-to-play picture (it is no button).
  void InvokeTapToPlay() { PlayClick.Invoke(); }

  void SetActiveMansion(bool active);
  void SetActiveRenter(bool active);
  void SetActiveSkin(bool active);
  void SetActiveButtonNotification(bool active);
  void SetImageTapToStart(const std::string& path);
  void SetImageLevelsButton(const std::string& path);
  void SetImageSkinsButton(const std::string& path);
  // The tap-to-play picture from scale 1 to playButtonScale and back, endlessly.
  void AnimatePlayButton();
  // The character wears the skin, its slots back in their setup pose.
  void SetPlayerSkin(const std::string& skinName);

  engine::GameObject* WorldRoot() const { return worldRoot_.Get(); }
  engine::skeleton::SkeletonAnimation* PlayerSkeleton() const { return playerSkeleton_.Get(); }
  engine::ui::Image* PlayImage() const { return playBut_.Get(); }
  engine::ui::Button* SettingButton() const { return settingBut_.Get(); }
  engine::ui::Button* RenterButton() const { return renterBut_.Get(); }
  engine::ui::Button* MansionButton() const { return mansionBut_.Get(); }
  engine::ui::Button* SkinButton() const { return skinBut_.Get(); }
  engine::ui::Button* LanguageButton() const { return languageBut_.Get(); }
  engine::ui::Button* LevelButton() const { return levelBut_.Get(); }
  engine::ui::Image* ImageButtonSkins() const { return imageButtonSkins_.Get(); }
  engine::ui::Image* ImageButtonLevels() const { return imageButtonLevels_.Get(); }
  engine::ui::Image* ImageNotification() const { return imageNotification_.Get(); }
  const engine::Tween& PulseTween() const { return pulse_; }
  float PlayButtonScale() const { return playButtonScale_; }
  float ScaleDuration() const { return scaleDuration_; }

  engine::Event<> SettingClick;
  engine::Event<> PlayClick;
  engine::Event<> RenterClick;
  engine::Event<> MansionClick;
  engine::Event<> SkinClick;
  engine::Event<> LanguageClick;
  engine::Event<> LevelClick;

  // "world" (a template path) and "playerSkeleton" (a path inside the world); object paths
  // "playBut", "renterBut", "mansionBut", "skinBut", "settingBut", "languageBut",
  // "levelBut", "imageButtonSkins", "imageButtonLevels", "imageNotification"; numbers
  // "playButtonScale", "scaleDuration" (seconds of one half-cycle).
  static void ReadFields(HomeView& view, engine::ComponentFields& fields);

protected:
  void OnDestroy() override;

private:
  engine::TemplateRef worldTemplate_;
  std::string playerSkeletonPath_;
  engine::Ref<engine::GameObject> worldRoot_;
  engine::Ref<engine::skeleton::SkeletonAnimation> playerSkeleton_;
  framework::ComponentSlot<engine::ui::Image> playBut_;
  framework::ComponentSlot<engine::ui::Button> renterBut_;
  framework::ComponentSlot<engine::ui::Button> mansionBut_;
  framework::ComponentSlot<engine::ui::Button> skinBut_;
  framework::ComponentSlot<engine::ui::Button> settingBut_;
  framework::ComponentSlot<engine::ui::Button> languageBut_;
  framework::ComponentSlot<engine::ui::Button> levelBut_;
  framework::ComponentSlot<engine::ui::Image> imageButtonSkins_;
  framework::ComponentSlot<engine::ui::Image> imageButtonLevels_;
  framework::ComponentSlot<engine::ui::Image> imageNotification_;
  float playButtonScale_ = 1.1f;
  float scaleDuration_ = 0.6f;
  engine::Tween pulse_;
  std::vector<engine::Subscription> clicks_;
};

} // namespace screens
