#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"

namespace screens {

// Three switches (sound, music, vibration) with worded "on" and "off" faces, and a close
// button. A switch raises its event only when its value really changes.
class SettingView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "SettingView";

  void Initialize() override;

  // The toggle's value; its event is raised when that changes it.
  void SetToggleSound(bool on);
  void SetToggleMusic(bool on);
  void SetToggleVibration(bool on);
  // The picture at the path on every "on" (or "off") face.
  void SetImageToggleOn(const std::string& path);
  void SetImageToggleOff(const std::string& path);
  void SetTextLabel(const std::string& text);
  void SetTextSound(const std::string& text);
  void SetTextMusic(const std::string& text);
  void SetTextVibration(const std::string& text);

  engine::ui::Button* CloseButton() const { return closeButton_.Get(); }
  engine::ui::Toggle* SoundToggle() const { return soundToggle_.Get(); }
  engine::ui::Toggle* MusicToggle() const { return musicToggle_.Get(); }
  engine::ui::Toggle* VibrationToggle() const { return vibrationToggle_.Get(); }
  std::vector<engine::ui::Image*> ImagesOn() const;
  std::vector<engine::ui::Image*> ImagesOff() const;
  engine::ui::Text* TextLabel() const { return textLabel_.Get(); }
  engine::ui::Text* TextSound() const { return textSound_.Get(); }
  engine::ui::Text* TextMusic() const { return textMusic_.Get(); }
  engine::ui::Text* TextVibration() const { return textVibration_.Get(); }

  engine::Event<> OnClickClose;
  engine::Event<bool> OnToggleSound;
  engine::Event<bool> OnToggleMusic;
  engine::Event<bool> OnToggleVibration;

  // Object paths "closeButton", "soundToggle", "musicToggle", "vibrationToggle",
  // "textLabel", "textSound", "textMusic", "textVibration"; lists of object paths
  // "imagesOn", "imagesOff".
  static void ReadFields(SettingView& view, engine::ComponentFields& fields);

private:
  framework::ComponentSlot<engine::ui::Button> closeButton_;
  framework::ComponentSlot<engine::ui::Toggle> soundToggle_;
  framework::ComponentSlot<engine::ui::Toggle> musicToggle_;
  framework::ComponentSlot<engine::ui::Toggle> vibrationToggle_;
  std::vector<framework::ComponentSlot<engine::ui::Image>> imagesOn_;
  std::vector<framework::ComponentSlot<engine::ui::Image>> imagesOff_;
  framework::ComponentSlot<engine::ui::Text> textLabel_;
  framework::ComponentSlot<engine::ui::Text> textSound_;
  framework::ComponentSlot<engine::ui::Text> textMusic_;
  framework::ComponentSlot<engine::ui::Text> textVibration_;
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace screens
