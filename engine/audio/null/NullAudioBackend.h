#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// One call made to the null backend, or a voice that came to its end.
struct AudioJournalEntry {
  enum class Kind { Load, Play, SetVolume, Stop, StopAll, Ended, Unload };
  Kind kind = Kind::Play;
  VoiceId voice = 0;
  // The clip's name as loaded (its path).
  std::string clip;
  // As the play request gave them.
  std::string sound;
  std::string bus;
  float volume = 0;
  bool loop = false;
};

// Headless sound: nothing is heard, but clips are decoded far enough to know their
// length, voices end when that much real time has passed (a loop never ends), and every
// call is written to a journal that tests and headless runs can read. The journal keeps
// the latest JournalCapacity entries, so a long run does not grow with it.
class NullAudioBackend final : public IAudioBackend {
public:
  static constexpr std::size_t JournalCapacity = 512;

  struct VoiceState {
    VoiceId id = 0;
    ClipId clipId = 0;
    std::string clip;
    std::string sound;
    std::string bus;
    float volume = 0;
    bool loop = false;
    double length = 0; // seconds of the clip
    double played = 0; // seconds heard so far
    bool fresh = true; // started since the last update: its time counts from the next one
  };

  std::string_view Name() const override { return "null"; }
  ClipId LoadClip(std::string_view name, std::span<const std::uint8_t> bytes) override;
  void UnloadClip(ClipId clip) override;
  VoiceId Play(const PlayRequest& request) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Stop(VoiceId voice) override;
  void StopAll() override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(float unscaledDelta) override;

  const std::deque<AudioJournalEntry>& Journal() const { return journal_; }
  // The journal's entries of one kind, in order.
  std::vector<AudioJournalEntry> Entries(AudioJournalEntry::Kind kind) const;
  void ClearJournal() { journal_.clear(); }
  // Voices still playing, oldest first.
  const std::vector<VoiceState>& Voices() const { return voices_; }
  // Clips loaded and not let go.
  std::size_t LoadedClips() const;

private:
  struct Clip {
    std::string name;
    double length = 0;
    bool loaded = true;
  };
  VoiceState* Find(VoiceId voice);
  void Record(AudioJournalEntry::Kind kind, const VoiceState& voice);
  void Remember(AudioJournalEntry entry);

  std::vector<Clip> clips_;
  std::vector<VoiceState> voices_;
  std::deque<AudioJournalEntry> journal_;
  VoiceId nextVoice_ = 1;
};

} // namespace engine
