#pragma once

#include "framework/services/IAudioService.h"

namespace framework {

// The audio service over the engine's Audio (the one current at each call). Without an
// engine Audio every call does nothing.
class AudioMaster final : public IAudioService {
public:
  // The settings' scale: 100 is full volume.
  static constexpr float SettingScale = 100;

  void PlaySound(std::string_view id, float volume) override;
  void PlaySoundLoop(std::string_view id, float volume) override;
  void PlayMusic(std::string_view id, float volume) override;
  void Stop(std::string_view id) override;
  void StopEverything() override;
  void SetMusicVolume(float volume) override;
  void SetSoundVolume(float volume) override;
};

} // namespace framework
