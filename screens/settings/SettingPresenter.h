#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "framework/save/ISaveManager.h"
#include "game/player/PlayerData.h"
#include "screens/settings/SettingView.h"

namespace screens {

// Sound, music and vibration on or off. A switch takes effect at once on the audio or
// vibration service and on the player's data; closing saves and goes back home.
class SettingPresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/Settings/SettingView";
  // The settings screen writes its volumes as all or nothing.
  static constexpr float kVolumeOn = 100;
  static constexpr float kVolumeOff = 0;

  SettingPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                   game::PlayerData& playerData, framework::ISaveManager& saveManager);

  void ToggleSoundHandler(bool on);
  void ToggleMusicHandler(bool on);
  void ToggleVibrationHandler(bool on);
  void CloseHandler();

  SettingView* View() const {
    EnsureViews();
    return settingView_.Get();
  }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;

private:
  game::PlayerData& playerData_;
  framework::ISaveManager& saveManager_;
  engine::Ref<SettingView> settingView_;
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace screens
