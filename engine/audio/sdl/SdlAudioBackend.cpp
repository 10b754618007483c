#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/Math.h"

namespace engine::sdl {
namespace {

int MixerVolume(float volume) { return math::Clamp(math::RoundToInt(volume * MIX_MAX_VOLUME), 0, MIX_MAX_VOLUME); }

struct ReaderDeleter {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using ReaderPtr = std::unique_ptr<SDL_RWops, ReaderDeleter>;

// Short buffers keep a sound close to the frame that asked for it.
constexpr int kChunkSize = 1024;

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Create(const AudioOptions& options, std::string& why) {
  if (!options.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, options.driver.c_str());
  const int initialized = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (initialized != 0) {
    why = std::string("no audio driver (") + SDL_GetError() + ")";
    return nullptr;
  }
  // -1 means the driver cannot list its devices; it may still have a default one.
  if (SDL_GetNumAudioDevices(0) == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    why = "no audio output device";
    return nullptr;
  }
  if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
    why = std::string("cannot open the audio device (") + Mix_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  const int voices = Mix_AllocateChannels(std::max(1, options.voices));
  return std::make_unique<SdlAudioBackend>(Key{}, voices, driver ? driver : "");
}

SdlAudioBackend::SdlAudioBackend(Key, int voices, std::string driver)
    : channelVoice_(static_cast<std::size_t>(std::max(voices, 0)), 0), driver_(std::move(driver)) {}

SdlAudioBackend::~SdlAudioBackend() {
  // Chunks must not be freed while a channel still reads them, nor after the device closed.
  Mix_HaltChannel(-1);
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipId SdlAudioBackend::LoadClip(std::string_view, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return 0;
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
  ReaderPtr reader(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
  if (!reader) return 0;
  // The reader is closed here, not by the mixer: it leaks it when the bytes are no sound.
  ChunkPtr chunk(Mix_LoadWAV_RW(reader.get(), 0));
  if (!chunk) return 0;
  clips_.push_back(std::move(chunk));
  return static_cast<ClipId>(clips_.size());
}

VoiceId SdlAudioBackend::Play(const PlayRequest& request) {
  if (request.clip == 0 || request.clip > clips_.size()) return 0;
  for (std::size_t channel = 0; channel < channelVoice_.size(); ++channel) {
    const int ch = static_cast<int>(channel);
    if (Mix_Playing(ch)) continue;
    // Volume before start, so the first samples are already at the right level.
    Mix_Volume(ch, MixerVolume(request.volume));
    if (Mix_PlayChannel(ch, clips_[request.clip - 1].get(), request.loop ? -1 : 0) < 0) return 0;
    channelVoice_[channel] = nextVoice_++;
    return channelVoice_[channel];
  }
  return 0;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (std::size_t channel = 0; channel < channelVoice_.size(); ++channel) {
    if (channelVoice_[channel] == voice) return static_cast<int>(channel);
  }
  return -1;
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (int ch = ChannelOf(voice); ch >= 0 && Mix_Playing(ch)) Mix_Volume(ch, MixerVolume(volume));
}

void SdlAudioBackend::Stop(VoiceId voice) {
  if (int ch = ChannelOf(voice); ch >= 0) {
    Mix_HaltChannel(ch);
    channelVoice_[static_cast<std::size_t>(ch)] = 0;
  }
}

void SdlAudioBackend::StopAll() {
  Mix_HaltChannel(-1);
  std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
  const int ch = ChannelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

} // namespace engine::sdl
