#include "engine/audio/sdl/SdlAudioBackend.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/Math.h"

namespace engine::sdl {
namespace {

int MixerVolume(float volume) { return math::Clamp(math::RoundToInt(volume * MIX_MAX_VOLUME), 0, MIX_MAX_VOLUME); }

struct ReaderDeleter {
  void operator()(SDL_RWops* rw) const { LoadedSdl().SDL_RWclose(rw); }
};
using ReaderPtr = std::unique_ptr<SDL_RWops, ReaderDeleter>;

// Reached only by a backend that exists, so SDL_mixer has loaded.
const SdlMixerApi& Mixer() { return *SdlMixer(); }

// Short buffers keep a sound close to the frame that asked for it.
constexpr int kChunkSize = 1024;

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Create(const AudioOptions& options, std::string& why) {
  const SdlMixerApi* mixer = SdlMixer();
  if (!mixer) {
    why = "SDL_mixer cannot be loaded";
    return nullptr;
  }
  if (!options.driver.empty()) LoadedSdl().SDL_SetHint(SDL_HINT_AUDIODRIVER, options.driver.c_str());
  const int initialized = LoadedSdl().SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (!options.driver.empty()) LoadedSdl().SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (initialized != 0) {
    why = std::string("no audio driver (") + LoadedSdl().SDL_GetError() + ")";
    return nullptr;
  }
  // -1 means the driver cannot list its devices; it may still have a default one.
  if (LoadedSdl().SDL_GetNumAudioDevices(0) == 0) {
    LoadedSdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    why = "no audio output device";
    return nullptr;
  }
  if (mixer->Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
    why = std::string("cannot open the audio device (") + LoadedSdl().SDL_GetError() + ")";
    LoadedSdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const char* driver = LoadedSdl().SDL_GetCurrentAudioDriver();
  const int voices = mixer->Mix_AllocateChannels(std::max(1, options.voices));
  return std::make_unique<SdlAudioBackend>(Key{}, voices, driver ? driver : "");
}

SdlAudioBackend::SdlAudioBackend(Key, int voices, std::string driver)
    : channelVoice_(static_cast<std::size_t>(std::max(voices, 0)), 0),
      channelClip_(static_cast<std::size_t>(std::max(voices, 0)), 0), driver_(std::move(driver)) {}

SdlAudioBackend::~SdlAudioBackend() {
  // Chunks must not be freed while a channel still reads them, nor after the device closed.
  Mixer().Mix_HaltChannel(-1);
  clips_.clear();
  Mixer().Mix_CloseAudio();
  LoadedSdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipId SdlAudioBackend::LoadClip(std::string_view, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return 0;
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
  ReaderPtr reader(LoadedSdl().SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
  if (!reader) return 0;
  // The reader is closed here, not by the mixer: it leaks it when the bytes are no sound.
  ChunkPtr chunk(Mixer().Mix_LoadWAV_RW(reader.get(), 0));
  if (!chunk) return 0;
  clips_.push_back(std::move(chunk));
  return static_cast<ClipId>(clips_.size());
}

void SdlAudioBackend::UnloadClip(ClipId clip) {
  if (clip == 0 || clip > clips_.size() || !clips_[clip - 1]) return;
  // The mixer must stop reading a chunk before it is freed.
  for (std::size_t channel = 0; channel < channelClip_.size(); ++channel) {
    if (channelClip_[channel] != clip) continue;
    Mixer().Mix_HaltChannel(static_cast<int>(channel));
    channelVoice_[channel] = 0;
    channelClip_[channel] = 0;
  }
  clips_[clip - 1].reset();
}

VoiceId SdlAudioBackend::Play(const PlayRequest& request) {
  if (request.clip == 0 || request.clip > clips_.size() || !clips_[request.clip - 1]) return 0;
  for (std::size_t channel = 0; channel < channelVoice_.size(); ++channel) {
    const int ch = static_cast<int>(channel);
    if (Mixer().Mix_Playing(ch)) continue;
    // Volume before start, so the first samples are already at the right level.
    Mixer().Mix_Volume(ch, MixerVolume(request.volume));
    if (Mixer().Mix_PlayChannelTimed(ch, clips_[request.clip - 1].get(), request.loop ? -1 : 0, -1) < 0) return 0;
    channelVoice_[channel] = nextVoice_++;
    channelClip_[channel] = request.clip;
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
  if (int ch = ChannelOf(voice); ch >= 0 && Mixer().Mix_Playing(ch)) Mixer().Mix_Volume(ch, MixerVolume(volume));
}

void SdlAudioBackend::Stop(VoiceId voice) {
  if (int ch = ChannelOf(voice); ch >= 0) {
    Mixer().Mix_HaltChannel(ch);
    channelVoice_[static_cast<std::size_t>(ch)] = 0;
    channelClip_[static_cast<std::size_t>(ch)] = 0;
  }
}

void SdlAudioBackend::StopAll() {
  Mixer().Mix_HaltChannel(-1);
  std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
  std::fill(channelClip_.begin(), channelClip_.end(), 0);
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
  const int ch = ChannelOf(voice);
  return ch >= 0 && Mixer().Mix_Playing(ch) != 0;
}

} // namespace engine::sdl
