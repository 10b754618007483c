#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// What the game's sound ids stand for: sounds (one WAV file on a bus) and playlists
// (WAV tracks played in turn on the music bus). Read from JSON:
//   { "sounds":    { "Beep":  { "path": "Sounds/Beep.wav", "bus": "SFX" } },
//     "playlists": { "Theme": { "tracks": ["Sounds/A.wav", "Sounds/B.wav"], "loop": true } } }
// "bus" defaults to "SFX" and "loop" to true.
class AudioCatalogue {
public:
  struct Sound {
    std::string path;
    std::string bus;
  };
  struct Playlist {
    std::vector<std::string> tracks;
    bool loop = true;
  };

  // A root that is no object gives nothing (logged); a malformed entry is left out with
  // a warning and the rest is kept. `where` names the source in log lines.
  static std::optional<AudioCatalogue> FromJson(const nlohmann::json& json, std::string_view where);
  // A resource path; nothing (logged) when it is missing or unparsable.
  static std::optional<AudioCatalogue> Load(std::string_view path);

  // Adding an id again replaces it.
  void AddSound(std::string id, Sound sound);
  void AddPlaylist(std::string id, Playlist playlist);

  const Sound* FindSound(std::string_view id) const;
  const Playlist* FindPlaylist(std::string_view id) const;
  std::vector<std::string> SoundIds() const;
  std::vector<std::string> PlaylistIds() const;

private:
  std::map<std::string, Sound, std::less<>> sounds_;
  std::map<std::string, Playlist, std::less<>> playlists_;
};

} // namespace engine
