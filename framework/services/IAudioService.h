#pragma once

#include <string_view>

#include "framework/ServiceLocator.h"

namespace framework {

// Sounds and music by the ids of the sound catalogue. The volume of a single play is a
// fraction (1 full); the two volume settings take the settings screen's 0 to 100.
class IAudioService : public IService {
public:
  // Plays the sound once.
  virtual void PlaySound(std::string_view id, float volume) = 0;
  // Plays the sound over and over until it is stopped.
  virtual void PlaySoundLoop(std::string_view id, float volume) = 0;
  // Starts the playlist at `volume` of the music volume setting.
  virtual void PlayMusic(std::string_view id, float volume) = 0;
  // Stops every playing instance of the sound.
  virtual void Stop(std::string_view id) = 0;
  // Sounds and music.
  virtual void StopEverything() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  // The volume of the bus "SFX", where every sound effect plays.
  virtual void SetSoundVolume(float volume) = 0;
};

} // namespace framework
