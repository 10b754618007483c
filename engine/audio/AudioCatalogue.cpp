/*
 * Builds the tables that map sound and playlist ids to files, buses and tracks. Load reads JSON
 * from a resource and hands it to FromJson, which checks one entry at a time and adds it only once
 * the whole entry has passed. A bad entry therefore costs only itself, while a root that is no
 * object gives no catalogue. Lookups then return pointers into the maps.
 */
#include "engine/audio/AudioCatalogue.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

constexpr const char* kDefaultBus = "SFX";

void Skip(std::string_view where, std::string_view kind, std::string_view id, std::string_view why) {
  Log::Warning(std::string(where) + ": " + std::string(kind) + " \"" + std::string(id) +
               "\" left out: " + std::string(why));
}

bool NonEmptyText(const nlohmann::json& value) {
  // The type is tested first because get_ref throws when the value is not a string.
  return value.is_string() && !value.get_ref<const std::string&>().empty();
}

// The table under `key`, or null (warned when it is there but no object).
const nlohmann::json* Table(const nlohmann::json& json, const char* key, std::string_view where) {
  auto it = json.find(key);
  if (it == json.end()) return nullptr;
  if (!it->is_object()) {
    Log::Warning(std::string(where) + ": \"" + key + "\" is not an object");
    return nullptr;
  }
  return &*it;
}

} // namespace

std::optional<AudioCatalogue> AudioCatalogue::FromJson(const nlohmann::json& json, std::string_view where) {
  if (!json.is_object()) {
    Log::Error(std::string(where) + ": a sound catalogue is a JSON object");
    return std::nullopt;
  }
  AudioCatalogue catalogue;
  if (const nlohmann::json* sounds = Table(json, "sounds", where)) {
    for (const auto& [id, entry] : sounds->items()) {
      // The order of the tests matters: operator[] on a const object must not be given a missing
      // key, so contains comes before it.
      if (!entry.is_object() || !entry.contains("path") || !NonEmptyText(entry["path"])) {
        Skip(where, "sound", id, "it needs a \"path\" text");
        continue;
      }
      Sound sound{entry["path"].get<std::string>(), kDefaultBus};
      if (auto bus = entry.find("bus"); bus != entry.end()) {
        // A "bus" that is present but wrong drops the whole sound; the default bus stands in only
        // when the key is absent.
        if (!NonEmptyText(*bus)) {
          Skip(where, "sound", id, "\"bus\" is not a name");
          continue;
        }
        sound.bus = bus->get<std::string>();
      }
      catalogue.AddSound(id, std::move(sound));
    }
  }
  if (const nlohmann::json* playlists = Table(json, "playlists", where)) {
    for (const auto& [id, entry] : playlists->items()) {
      const nlohmann::json* tracks = entry.is_object() && entry.contains("tracks") ? &entry["tracks"] : nullptr;
      // The empty list needs its own test, because all_of is true for a list with no elements.
      if (!tracks || !tracks->is_array() || tracks->empty() ||
          !std::all_of(tracks->begin(), tracks->end(), NonEmptyText)) {
        Skip(where, "playlist", id, "it needs a \"tracks\" list of paths");
        continue;
      }
      Playlist playlist;
      for (const auto& track : *tracks)
        playlist.tracks.push_back(track.get<std::string>());
      // Only a real boolean is taken, so a 1 or "true" drops the playlist; the tracks gathered
      // above go with it, since it has not been added yet.
      if (auto loop = entry.find("loop"); loop != entry.end()) {
        if (!loop->is_boolean()) {
          Skip(where, "playlist", id, "\"loop\" is not true or false");
          continue;
        }
        playlist.loop = loop->get<bool>();
      }
      catalogue.AddPlaylist(id, std::move(playlist));
    }
  }
  return catalogue;
}

std::optional<AudioCatalogue> AudioCatalogue::Load(std::string_view path) {
  auto json = Resources::LoadJson(path);
  if (!json) {
    // Logs only when the resource is missing; one that exists but gave no JSON gets no message
    // from here.
    if (!Resources::Exists(path)) Log::Error("Sound catalogue not found: " + std::string(path));
    return std::nullopt;
  }
  return FromJson(*json, path);
}

void AudioCatalogue::AddSound(std::string id, Sound sound) {
  sounds_.insert_or_assign(std::move(id), std::move(sound));
}

void AudioCatalogue::AddPlaylist(std::string id, Playlist playlist) {
  playlists_.insert_or_assign(std::move(id), std::move(playlist));
}

// The pointer leads into the map. It outlives later additions, but not the catalogue itself or its
// replacement by another; adding the same id again changes the entry it points at.
const AudioCatalogue::Sound* AudioCatalogue::FindSound(std::string_view id) const {
  auto it = sounds_.find(id);
  return it == sounds_.end() ? nullptr : &it->second;
}

const AudioCatalogue::Playlist* AudioCatalogue::FindPlaylist(std::string_view id) const {
  auto it = playlists_.find(id);
  return it == playlists_.end() ? nullptr : &it->second;
}

// The ids come out sorted, as the map keeps its keys in order.
std::vector<std::string> AudioCatalogue::SoundIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, sound] : sounds_)
    ids.push_back(id);
  return ids;
}

std::vector<std::string> AudioCatalogue::PlaylistIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, playlist] : playlists_)
    ids.push_back(id);
  return ids;
}

} // namespace engine
