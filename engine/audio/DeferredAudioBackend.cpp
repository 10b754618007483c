/*
 * Forwards calls to a backend that is made on first need. LoadClip and Play go through Start,
 * which creates it; the other calls reach it only if it already exists, so a per-frame Update or a
 * volume change never triggers the creation.
 */
#include "engine/audio/DeferredAudioBackend.h"

#include <utility>

#include "engine/audio/null/NullAudioBackend.h"

namespace engine {

DeferredAudioBackend::DeferredAudioBackend(Factory factory) : factory_(std::move(factory)) {}

IAudioBackend& DeferredAudioBackend::Start() {
  if (!backend_) {
    if (factory_) backend_ = factory_();
    // The factory is used once, and dropping it frees what it captured. If it is empty or returns
    // null, the null backend takes its place, so the dereference below holds.
    factory_ = nullptr;
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  }
  return *backend_;
}

std::string_view DeferredAudioBackend::Name() const { return backend_ ? backend_->Name() : "deferred"; }

ClipId DeferredAudioBackend::LoadClip(std::string_view name, std::span<const std::uint8_t> bytes) {
  return Start().LoadClip(name, bytes);
}

void DeferredAudioBackend::UnloadClip(ClipId clip) {
  if (backend_) backend_->UnloadClip(clip);
}

VoiceId DeferredAudioBackend::Play(const PlayRequest& request) { return Start().Play(request); }

// Before the first sound there are no voices to change or ask about.
void DeferredAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (backend_) backend_->SetVolume(voice, volume);
}

void DeferredAudioBackend::Stop(VoiceId voice) {
  if (backend_) backend_->Stop(voice);
}

void DeferredAudioBackend::StopAll() {
  if (backend_) backend_->StopAll();
}

bool DeferredAudioBackend::IsPlaying(VoiceId voice) const { return backend_ && backend_->IsPlaying(voice); }

void DeferredAudioBackend::Update(float unscaledDelta) {
  if (backend_) backend_->Update(unscaledDelta);
}

} // namespace engine
