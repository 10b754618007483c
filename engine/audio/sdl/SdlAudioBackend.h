#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/render/sdl/SdlLibrary.h"

namespace engine::sdl {

// Chunks exist only once SDL_mixer has loaded.
struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { SdlMixer()->Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

struct AudioOptions {
  // SDL's audio driver by name ("dummy" plays into nothing); empty takes SDL's choice.
  std::string driver;
  int frequency = 44100;
  // Voices that can sound at once.
  int voices = 32;
};

// Sound through SDL_mixer: one mixer channel per voice. SDL_mixer and its codecs are loaded
// when the backend is made (see DeferredAudioBackend to make it with the first sound).
class SdlAudioBackend final : public IAudioBackend {
public:
  // Null when there is no output device or it cannot be opened; `why` then says why.
  static std::unique_ptr<SdlAudioBackend> Create(const AudioOptions& options, std::string& why);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  std::string_view Name() const override { return "sdl"; }
  ClipId LoadClip(std::string_view name, std::span<const std::uint8_t> bytes) override;
  void UnloadClip(ClipId clip) override;
  VoiceId Play(const PlayRequest& request) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Stop(VoiceId voice) override;
  void StopAll() override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(float) override {}

  const std::string& Driver() const { return driver_; }

  struct Key {
  private:
    friend class SdlAudioBackend;
    Key() = default;
  };
  SdlAudioBackend(Key, int voices, std::string driver);

private:
  // The mixer channel that plays `voice`, or -1.
  int ChannelOf(VoiceId voice) const;

  // By clip id less one; a clip let go leaves an empty slot, so ids are never reused.
  std::vector<ChunkPtr> clips_;
  // The voice last started on each channel, and its clip.
  std::vector<VoiceId> channelVoice_;
  std::vector<ClipId> channelClip_;
  VoiceId nextVoice_ = 1;
  std::string driver_;
};

} // namespace engine::sdl
