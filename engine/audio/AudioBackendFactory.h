#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"

namespace engine {

enum class AudioBackendKind { Null, Sdl };

// The backend of that kind. SDL falls back to the null backend, with one info line,
// when the machine has no sound output, so a game without sound still runs.
std::unique_ptr<IAudioBackend> CreateAudioBackend(AudioBackendKind kind, const sdl::AudioOptions& options = {});

// The same backend, made when the first sound is loaded (DeferredAudioBackend), so that SDL
// and SDL_mixer load only with the first sound. The null backend is made at once.
std::unique_ptr<IAudioBackend> CreateAudioBackendOnFirstSound(AudioBackendKind kind,
                                                              const sdl::AudioOptions& options = {});

} // namespace engine
