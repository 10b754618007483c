/*
 * Plays nothing audible but keeps clips, voices and their timing as a real backend would, and
 * writes what happens to a journal. LoadClip takes the length from the WAV header, Play copies it
 * into a voice, and Update adds up time until that length is reached. Record and Remember put each
 * event into a journal of limited size, which Entries filters by kind.
 */
#include "engine/audio/null/NullAudioBackend.h"

#include <algorithm>
#include <iterator>

#include "engine/audio/WavInfo.h"

namespace engine {

ClipId NullAudioBackend::LoadClip(std::string_view name, std::span<const std::uint8_t> bytes) {
  auto info = ReadWavInfo(bytes);
  AudioJournalEntry entry;
  entry.kind = AudioJournalEntry::Kind::Load;
  entry.clip = std::string(name);
  // Journalled before the result is checked, so a load that fails is there too.
  Remember(std::move(entry));
  if (!info) return 0;
  clips_.push_back({std::string(name), info->Seconds()});
  // The id is the clip's index plus one, which leaves 0 for no clip. Unloading only clears the
  // loaded flag and keeps the slot, so ids stay valid as indexes and are not given out again.
  return static_cast<ClipId>(clips_.size());
}

void NullAudioBackend::UnloadClip(ClipId id) {
  if (id == 0 || id > clips_.size() || !clips_[id - 1].loaded) return;
  Clip& clip = clips_[id - 1];
  // The clip's voices end first, so their Stop entries come before the Unload entry.
  std::erase_if(voices_, [&](const VoiceState& voice) {
    if (voice.clipId != id) return false;
    Record(AudioJournalEntry::Kind::Stop, voice);
    return true;
  });
  clip.loaded = false;
  AudioJournalEntry entry;
  entry.kind = AudioJournalEntry::Kind::Unload;
  entry.clip = clip.name;
  Remember(std::move(entry));
}

std::size_t NullAudioBackend::LoadedClips() const {
  return static_cast<std::size_t>(std::count_if(clips_.begin(), clips_.end(), [](const Clip& c) { return c.loaded; }));
}

VoiceId NullAudioBackend::Play(const PlayRequest& request) {
  // The range test has to precede the index, since an id of 0 would give index -1 wrapped round.
  if (request.clip == 0 || request.clip > clips_.size() || !clips_[request.clip - 1].loaded) return 0;
  const Clip& clip = clips_[request.clip - 1];
  VoiceState voice;
  voice.id = nextVoice_++;
  voice.clipId = request.clip;
  voice.clip = clip.name;
  voice.sound = std::string(request.sound);
  voice.bus = std::string(request.bus);
  voice.volume = request.volume;
  voice.loop = request.loop;
  voice.length = clip.length;
  voices_.push_back(voice);
  Record(AudioJournalEntry::Kind::Play, voice);
  return voice.id;
}

void NullAudioBackend::SetVolume(VoiceId id, float volume) {
  if (VoiceState* voice = Find(id)) {
    voice->volume = volume;
    Record(AudioJournalEntry::Kind::SetVolume, *voice);
  }
}

void NullAudioBackend::Stop(VoiceId id) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const VoiceState& v) { return v.id == id; });
  if (it == voices_.end()) return;
  // Recorded before the erase, which would leave `it` pointing at nothing usable.
  Record(AudioJournalEntry::Kind::Stop, *it);
  voices_.erase(it);
}

void NullAudioBackend::StopAll() {
  AudioJournalEntry entry;
  entry.kind = AudioJournalEntry::Kind::StopAll;
  // One StopAll entry stands for all the voices; they get no Stop entries of their own.
  Remember(std::move(entry));
  voices_.clear();
}

bool NullAudioBackend::IsPlaying(VoiceId id) const {
  return std::any_of(voices_.begin(), voices_.end(), [id](const VoiceState& v) { return v.id == id; });
}

void NullAudioBackend::Update(float unscaledDelta) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    // The first update after a voice starts adds no time, since that delta covers a stretch that
    // began before the voice did.
    if (it->fresh) {
      it->fresh = false;
    } else {
      it->played += unscaledDelta;
    }
    // A looping voice does not end here, however long it has played; it stays until it is stopped
    // or its clip is unloaded.
    if (!it->loop && it->played >= it->length) {
      Record(AudioJournalEntry::Kind::Ended, *it);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<AudioJournalEntry> NullAudioBackend::Entries(AudioJournalEntry::Kind kind) const {
  std::vector<AudioJournalEntry> out;
  std::copy_if(journal_.begin(), journal_.end(), std::back_inserter(out),
               [kind](const AudioJournalEntry& e) { return e.kind == kind; });
  return out;
}

// The pointer is good only until voices_ next grows or shrinks.
NullAudioBackend::VoiceState* NullAudioBackend::Find(VoiceId id) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const VoiceState& v) { return v.id == id; });
  return it == voices_.end() ? nullptr : &*it;
}

void NullAudioBackend::Record(AudioJournalEntry::Kind kind, const VoiceState& voice) {
  // The values are matched to the entry's fields by position, so this order must follow their
  // declaration.
  Remember({kind, voice.id, voice.clip, voice.sound, voice.bus, voice.volume, voice.loop});
}

void NullAudioBackend::Remember(AudioJournalEntry entry) {
  // Dropping the oldest entry first keeps the journal within its capacity, so in a long run
  // Entries shows only the recent events.
  if (journal_.size() >= JournalCapacity) journal_.pop_front();
  journal_.push_back(std::move(entry));
}

} // namespace engine
