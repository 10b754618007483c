#include "framework/services/AudioMaster.h"

#include "engine/audio/Audio.h"

namespace framework {

void AudioMaster::PlaySound(std::string_view id, float volume) {
  if (engine::Audio* audio = engine::Audio::Current()) audio->PlaySound(id, volume, false);
}

void AudioMaster::PlaySoundLoop(std::string_view id, float volume) {
  if (engine::Audio* audio = engine::Audio::Current()) audio->PlaySound(id, volume, true);
}

void AudioMaster::PlayMusic(std::string_view id, float volume) {
  // The playlist's own volume: the player's music setting stays on the bus, so a level
  // that starts music cannot turn it back on for a player who switched it off.
  if (engine::Audio* audio = engine::Audio::Current()) audio->PlayMusic(id, volume);
}

void AudioMaster::Stop(std::string_view id) {
  if (engine::Audio* audio = engine::Audio::Current()) audio->StopSound(id);
}

void AudioMaster::StopEverything() {
  if (engine::Audio* audio = engine::Audio::Current()) audio->StopAll();
}

void AudioMaster::SetMusicVolume(float volume) {
  if (engine::Audio* audio = engine::Audio::Current())
    audio->SetBusVolume(engine::Audio::MusicBus, volume / SettingScale);
}

void AudioMaster::SetSoundVolume(float volume) {
  if (engine::Audio* audio = engine::Audio::Current())
    audio->SetBusVolume(engine::Audio::SfxBus, volume / SettingScale);
}

} // namespace framework
