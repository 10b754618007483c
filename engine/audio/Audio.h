#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioCatalogue.h"

namespace engine {

class Engine;

// The engine's sound: sounds and playlists by id from a catalogue, on named buses.
// A voice's gain is its own volume times its bus's volume; volumes are fractions,
// clamped to 0..1. A playlist plays its tracks in turn on the music bus, one at a time.
//
// Unknown ids and files that are missing or cannot be decoded log a warning and play
// nothing (a file only the first time). Ended voices are noticed once per frame, in the
// LateUpdate phase, which is also when a playlist moves on to its next track.
//
// Decoded clips are kept for the next play of the same file, at most ClipCacheLimit of them:
// past that, the one played longest ago and not playing now is let go, so the sounds of the
// levels left behind do not stay in memory as the game goes on.
// One per engine run; it must be made after the engine and go before it.
class Audio {
public:
  static constexpr std::string_view SfxBus = "SFX";
  static constexpr std::string_view MusicBus = "Music";
  static constexpr std::string_view DefaultCataloguePath = "Sounds/Sounds.json";
  static constexpr std::size_t ClipCacheLimit = 24;

  Audio(Engine& engine, std::unique_ptr<IAudioBackend> backend);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The most recently made Audio still alive, or null.
  static Audio* Current();

  IAudioBackend& Backend() const { return *backend_; }

  // Replaces the catalogue; what plays goes on. Without one, the first lookup loads
  // DefaultCataloguePath (an empty catalogue, logged, when that fails).
  void SetCatalogue(AudioCatalogue catalogue);
  bool LoadCatalogue(std::string_view path);
  const AudioCatalogue& Catalogue();

  // A new voice of the sound (0 when nothing plays); `loop` repeats it until stopped.
  VoiceId PlaySound(std::string_view id, float volume = 1, bool loop = false);
  // Every playing instance of the sound; one not playing changes nothing.
  void StopSound(std::string_view id);
  std::size_t PlayingCount(std::string_view soundId) const;
  bool IsPlaying(std::string_view soundId) const { return PlayingCount(soundId) > 0; }

  // Starts the playlist from its first track at `volume`. The playlist already playing
  // is not started again, only set to the new volume; any other one is stopped first.
  // False (logged) for an unknown id or when no track can play.
  bool PlayMusic(std::string_view playlistId, float volume = 1);
  void StopMusic();
  // Empty when no music plays.
  const std::string& CurrentPlaylist() const { return playlist_; }
  std::size_t CurrentTrack() const { return track_; }

  // Sounds and music.
  void StopAll();

  // Running voices on the bus change at once. A bus never set is at 1.
  void SetBusVolume(std::string_view bus, float volume);
  float BusVolume(std::string_view bus) const;

  static float ClampVolume(float volume);

  // Files whose clips (or whose failure to load) are kept now.
  std::size_t CachedClipCount() const { return clips_.size(); }

  // The frame's work: lets the backend run, forgets ended voices, moves playlists on.
  void Update(float unscaledDelta);

private:
  struct Voice {
    VoiceId id = 0;
    ClipId clip = 0;
    std::string sound;
    std::string bus;
    float volume = 1;
    bool music = false;
  };

  struct CachedClip {
    ClipId id = 0;
    std::uint64_t lastUsed = 0;
  };

  // The clip of a resource path, loaded on first use; 0 when it cannot play.
  ClipId ClipFor(const std::string& path);
  // Lets the clips played longest ago go while there are more than the limit.
  void TrimClips();
  VoiceId Start(ClipId clip, std::string_view sound, std::string_view bus, float volume, bool loop, bool music);
  float Gain(const Voice& voice) const;
  // The first track from `from` on that plays; stops the music when none does.
  bool StartTrack(std::size_t from);
  void ForgetMusic();

  Engine& engine_;
  std::unique_ptr<IAudioBackend> backend_;
  std::uint64_t systemId_ = 0;
  std::optional<AudioCatalogue> catalogue_;
  std::map<std::string, CachedClip, std::less<>> clips_;
  std::uint64_t clipUses_ = 0;
  std::map<std::string, float, std::less<>> buses_;
  std::vector<Voice> voices_;

  std::string playlist_;
  AudioCatalogue::Playlist tracks_;
  std::size_t track_ = 0;
  float playlistVolume_ = 1;
  VoiceId musicVoice_ = 0;
};

} // namespace engine
