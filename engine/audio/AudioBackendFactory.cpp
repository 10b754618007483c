/*
 * Picks the backend that sound goes to, either at once or behind a deferred wrapper, and falls
 * back to the null backend when SDL cannot be created.
 */
#include "engine/audio/AudioBackendFactory.h"

#include <string>

#include "engine/audio/DeferredAudioBackend.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<IAudioBackend> CreateAudioBackend(AudioBackendKind kind, const sdl::AudioOptions& options) {
  if (kind == AudioBackendKind::Sdl) {
    std::string why;
    if (auto backend = sdl::SdlAudioBackend::Create(options, why)) return backend;
    Log::Info("Sound off: " + why);
  }
  return std::make_unique<NullAudioBackend>();
}

std::unique_ptr<IAudioBackend> CreateAudioBackendOnFirstSound(AudioBackendKind kind, const sdl::AudioOptions& options) {
  if (kind == AudioBackendKind::Null) return std::make_unique<NullAudioBackend>();
  // The lambda copies kind and options, because it runs later, when the caller's options may no
  // longer exist.
  return std::make_unique<DeferredAudioBackend>([kind, options] { return CreateAudioBackend(kind, options); });
}

} // namespace engine
