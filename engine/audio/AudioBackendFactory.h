#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"

namespace engine {

enum class AudioBackendKind { Null, Sdl };

// The backend of that kind. SDL falls back to the null backend, with one info line,
// when the machine has no sound output, so a game without sound still runs.
std::unique_ptr<IAudioBackend> CreateAudioBackend(AudioBackendKind kind, const sdl::AudioOptions& options = {});

} // namespace engine
