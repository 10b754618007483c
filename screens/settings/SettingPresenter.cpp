/*
 * Connects the settings view to the player's data and the audio and vibration services. OnShow
 * pushes the stored values and localized texts into the view; a switch change comes back as a view
 * event to its handler, which updates the service and then the data. These changes stay in memory
 * until CloseHandler saves them and shows the home view again.
 */
#include "screens/settings/SettingPresenter.h"

#include "framework/ServiceLocator.h"
#include "framework/localization/ILocalizationService.h"
#include "framework/services/IAudioService.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/home/HomePresenter.h"
#include "screens/levelcomplete/ResultScreenParts.h"
#include "services/vibration/IVibrationService.h"

namespace screens {

// The two references are kept, not copied, so the player data and save manager must outlive the
// presenter.
SettingPresenter::SettingPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                                   game::PlayerData& playerData, framework::ISaveManager& saveManager)
    : BaseViewPresenter(scenePresenter, transform), playerData_(playerData), saveManager_(saveManager) {
  BuildViewsOnFirstUse();
}

void SettingPresenter::AddViews() {
  // The template has to be in place before AddView asks for a view built from it.
  EnsureViewTemplate<SettingView>(GetTransform(), kViewTemplate);
  settingView_ = AddView<SettingView>(true);
  SettingView* view = settingView_.Get();
  if (!view) return;
  subscriptions_.push_back(view->OnToggleMusic.Subscribe([this](bool on) { ToggleMusicHandler(on); }));
  subscriptions_.push_back(view->OnToggleSound.Subscribe([this](bool on) { ToggleSoundHandler(on); }));
  subscriptions_.push_back(view->OnToggleVibration.Subscribe([this](bool on) { ToggleVibrationHandler(on); }));
  subscriptions_.push_back(view->OnClickClose.Subscribe([this] { CloseHandler(); }));
}

void SettingPresenter::OnShow() {
  SettingView* view = settingView_.Get();
  if (!view) return;
  // A switch set to a new value runs its handler.
  view->SetToggleMusic(playerData_.MusicVolume == kVolumeOn);
  // Only a volume equal to kVolumeOn counts as on: 100 shows the switch on, while 0 or a value in
  // between, such as 50, shows it off.
  view->SetToggleSound(playerData_.SoundVolume == kVolumeOn);
  view->SetToggleVibration(playerData_.Vibration);
  auto localization = framework::ServiceLocator::GetService<framework::ILocalizationService>();
  // Without a localization service the switch faces use the English pictures.
  const framework::Language language = localization ? localization->CurrentLanguage() : framework::Language::English;
  view->SetImageToggleOn(LocalizationPathUI::Path(LocalizationPathUI::On, language));
  view->SetImageToggleOff(LocalizationPathUI::Path(LocalizationPathUI::Off, language));
  view->SetTextLabel(GetLocalizedString("Setting"));
  view->SetTextSound(GetLocalizedString("Sound"));
  view->SetTextMusic(GetLocalizedString("Music"));
  view->SetTextVibration(GetLocalizedString("Vibration"));
}

// The service call is optional but the data is written either way, so the choice is kept even when
// no audio service is registered.
void SettingPresenter::ToggleSoundHandler(bool on) {
  const float volume = on ? kVolumeOn : kVolumeOff;
  if (auto audio = framework::ServiceLocator::GetService<framework::IAudioService>()) audio->SetSoundVolume(volume);
  playerData_.SoundVolume = volume;
}

void SettingPresenter::ToggleMusicHandler(bool on) {
  const float volume = on ? kVolumeOn : kVolumeOff;
  if (auto audio = framework::ServiceLocator::GetService<framework::IAudioService>()) audio->SetMusicVolume(volume);
  playerData_.MusicVolume = volume;
}

// Vibration is stored as a plain flag, unlike the two volumes, and is likewise written without a
// service.
void SettingPresenter::ToggleVibrationHandler(bool on) {
  if (auto vibration = framework::ServiceLocator::GetService<services::IVibrationService>()) {
    if (on) {
      vibration->Enable();
    } else {
      vibration->Disable();
    }
  }
  playerData_.Vibration = on;
}

void SettingPresenter::CloseHandler() {
  // The result is dropped on purpose: a failed save does not keep the player on this screen.
  static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save
  Hide();
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  // The lookup is guarded because a scene may have no home presenter; closing then only hides this
  // view.
  if (scenePresenter && scenePresenter->HasViewPresenter<HomePresenter>())
    scenePresenter->GetViewPresenter<HomePresenter>()->Show();
}

} // namespace screens
