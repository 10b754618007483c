/*
 * Turns sound and playlist ids into backend voices and keeps its own list of what runs. A play
 * call looks the id up in the catalogue, gets a clip through the clip cache and asks the backend
 * for a voice, which joins voices_ only if it started. Volume changes walk that list to reach
 * running voices. Once per frame the LateUpdate system drops the voices the backend reports as
 * ended. musicVoice_ names the one voice whose end moves the playlist on, so stopping the music
 * also clears it.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Kept in order of construction, so the last element is the newest instance; when that one is
// destroyed, the one made before it becomes current again.
std::vector<Audio*>& Live() {
  static std::vector<Audio*> live;
  return live;
}

// After the components' own LateUpdate, so a sound asked for this frame is already there.
constexpr int kUpdateOrder = 100;

} // namespace

Audio::Audio(Engine& engine, std::unique_ptr<IAudioBackend> backend) : engine_(engine), backend_(std::move(backend)) {
  systemId_ = engine_.AddSystem(FramePhase::LateUpdate, kUpdateOrder, [this] { Update(Time::UnscaledDeltaTime()); });
  Live().push_back(this);
}

Audio::~Audio() {
  // The system's callback captures this, so it has to be gone before the members are destroyed.
  engine_.RemoveSystem(systemId_);
  std::erase(Live(), this);
}

Audio* Audio::Current() { return Live().empty() ? nullptr : Live().back(); }

void Audio::SetCatalogue(AudioCatalogue catalogue) { catalogue_ = std::move(catalogue); }

bool Audio::LoadCatalogue(std::string_view path) {
  auto loaded = AudioCatalogue::Load(path);
  if (!loaded) return false;
  catalogue_ = std::move(*loaded);
  return true;
}

const AudioCatalogue& Audio::Catalogue() {
  // A failed load stores an empty catalogue, so the next lookup does not try the file again.
  if (!catalogue_) catalogue_ = AudioCatalogue::Load(DefaultCataloguePath).value_or(AudioCatalogue{});
  return *catalogue_;
}

float Audio::ClampVolume(float volume) {
  // NaN falls to silence rather than through the clamp.
  if (!(volume > 0)) return 0;
  return std::min(volume, 1.0f);
}

float Audio::BusVolume(std::string_view bus) const {
  auto it = buses_.find(bus);
  return it == buses_.end() ? 1.0f : it->second;
}

void Audio::SetBusVolume(std::string_view bus, float volume) {
  auto it = buses_.find(bus);
  if (it == buses_.end()) it = buses_.emplace(std::string(bus), 1.0f).first;
  it->second = ClampVolume(volume);
  // Voices keep only their own volume, so the gain is worked out again here: a voice at 0.5 on a
  // bus set to 0.4 goes to 0.2.
  for (const Voice& voice : voices_) {
    if (voice.bus == bus) backend_->SetVolume(voice.id, Gain(voice));
  }
}

float Audio::Gain(const Voice& voice) const { return voice.volume * BusVolume(voice.bus); }

ClipId Audio::ClipFor(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) {
    it->second.lastUsed = ++clipUses_;
    return it->second.id;
  }
  ClipId clip = 0;
  if (auto bytes = Resources::LoadBytes(path)) {
    clip = backend_->LoadClip(path, *bytes);
    if (!clip) Log::Warning("Cannot decode sound file: " + path);
  } else {
    Log::Warning("Sound file not found: " + path);
  }
  // A failure is cached too, as clip 0, so the next play neither reads the file nor warns again
  // while the entry lasts. clipUses_ is a running count, not a time: a higher lastUsed means a
  // later use.
  clips_.emplace(path, CachedClip{clip, ++clipUses_});
  TrimClips();
  return clip;
}

void Audio::TrimClips() {
  while (clips_.size() > ClipCacheLimit) {
    auto oldest = clips_.end();
    for (auto it = clips_.begin(); it != clips_.end(); ++it) {
      const ClipId id = it->second.id;
      // Unloading a clip stops its voices, so one in use is passed over. The test reads voices_,
      // so a clip whose voice has just ended stays protected until the next Update. Clip 0, a
      // failed file, never counts as playing.
      const bool playing =
          id != 0 && std::any_of(voices_.begin(), voices_.end(), [id](const Voice& voice) { return voice.clip == id; });
      if (!playing && (oldest == clips_.end() || it->second.lastUsed < oldest->second.lastUsed)) oldest = it;
    }
    // Every clip kept is playing: they stay until they end.
    if (oldest == clips_.end()) return;
    if (oldest->second.id != 0) backend_->UnloadClip(oldest->second.id);
    clips_.erase(oldest);
  }
}

VoiceId Audio::Start(ClipId clip, std::string_view sound, std::string_view bus, float volume, bool loop, bool music) {
  // The record is built before the backend is asked because Gain needs its bus and clamped volume.
  // For music, `sound` holds the playlist id, and the music flag keeps it apart from a sound with
  // the same id.
  Voice voice{0, clip, std::string(sound), std::string(bus), ClampVolume(volume), music};
  voice.id = backend_->Play({clip, sound, bus, Gain(voice), loop});
  if (!voice.id) {
    Log::Warning("No free voice for sound: " + std::string(sound));
    return 0;
  }
  voices_.push_back(std::move(voice));
  return voices_.back().id;
}

VoiceId Audio::PlaySound(std::string_view id, float volume, bool loop) {
  const AudioCatalogue::Sound* sound = Catalogue().FindSound(id);
  if (!sound) {
    Log::Warning("Sound id not found: " + std::string(id));
    return 0;
  }
  const ClipId clip = ClipFor(sound->path);
  if (!clip) return 0;
  return Start(clip, id, sound->bus, volume, loop, false);
}

void Audio::StopSound(std::string_view id) {
  std::erase_if(voices_, [&](const Voice& voice) {
    if (voice.music || voice.sound != id) return false;
    backend_->Stop(voice.id);
    return true;
  });
}

std::size_t Audio::PlayingCount(std::string_view soundId) const {
  return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& voice) {
    // Ended voices leave voices_ only in Update, so the backend is asked as well; one that ended
    // since then is not counted.
    return !voice.music && voice.sound == soundId && backend_->IsPlaying(voice.id);
  }));
}

bool Audio::PlayMusic(std::string_view playlistId, float volume) {
  const AudioCatalogue::Playlist* playlist = Catalogue().FindPlaylist(playlistId);
  if (!playlist) {
    Log::Warning("Playlist id not found: " + std::string(playlistId));
    return false;
  }
  if (playlist_ == playlistId && musicVoice_) {
    // Stored as well as applied below, so the tracks that follow start at the new volume too.
    playlistVolume_ = ClampVolume(volume);
    for (Voice& voice : voices_) {
      if (voice.id != musicVoice_) continue;
      voice.volume = playlistVolume_;
      backend_->SetVolume(voice.id, Gain(voice));
    }
    return true;
  }
  // Has to come before the fields are set, because it clears them through ForgetMusic.
  StopMusic();
  playlist_ = std::string(playlistId);
  // A copy, so a catalogue swapped later does not pull the tracks from under it.
  tracks_ = *playlist;
  playlistVolume_ = ClampVolume(volume);
  return StartTrack(0);
}

// Tries a track at most once per call, so a playlist whose files all fail ends instead of going
// round forever. With three tracks and `from` at 3, a looping playlist tries 0, 1 and 2; one that
// does not loop breaks at once and the music is forgotten.
bool Audio::StartTrack(std::size_t from) {
  const std::size_t count = tracks_.tracks.size();
  // A single looping track repeats in the backend, without a gap between turns.
  const bool loopVoice = count == 1 && tracks_.loop;
  for (std::size_t tried = 0; tried < count; ++tried) {
    std::size_t index = from + tried;
    if (index >= count) {
      if (!tracks_.loop) break;
      index %= count;
    }
    const ClipId clip = ClipFor(tracks_.tracks[index]);
    if (!clip) continue;
    if (VoiceId voice = Start(clip, playlist_, MusicBus, playlistVolume_, loopVoice, true)) {
      musicVoice_ = voice;
      track_ = index;
      return true;
    }
  }
  ForgetMusic();
  return false;
}

void Audio::StopMusic() {
  if (musicVoice_) {
    backend_->Stop(musicVoice_);
    std::erase_if(voices_, [this](const Voice& voice) { return voice.id == musicVoice_; });
  }
  ForgetMusic();
}

// With musicVoice_ at 0, Update takes no voice for an ended track, so nothing moves on by itself.
// playlistVolume_ can stay, since PlayMusic sets it before a track starts.
void Audio::ForgetMusic() {
  playlist_.clear();
  tracks_ = {};
  track_ = 0;
  musicVoice_ = 0;
}

void Audio::StopAll() {
  backend_->StopAll();
  voices_.clear();
  ForgetMusic();
}

void Audio::Update(float unscaledDelta) {
  // The backend runs first, so voices that end in this step are noticed in the same frame.
  backend_->Update(unscaledDelta);
  bool trackEnded = false;
  std::erase_if(voices_, [&](const Voice& voice) {
    if (backend_->IsPlaying(voice.id)) return false;
    if (voice.id == musicVoice_) trackEnded = true;
    return true;
  });
  // The next track waits until the sweep is over: StartTrack adds to voices_, which must not
  // change while erase_if walks it.
  if (trackEnded) {
    musicVoice_ = 0;
    StartTrack(track_ + 1);
  }
}

} // namespace engine
