#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.h"

namespace engine {

// A backend made when the first sound is loaded or played, not when the game starts: a
// run that plays nothing never loads the mixer, its codecs or the sound server's client.
// Until then it holds no clips and no voices, and asks for nothing.
class DeferredAudioBackend final : public IAudioBackend {
public:
  using Factory = std::function<std::unique_ptr<IAudioBackend>()>;

  explicit DeferredAudioBackend(Factory factory);

  // The real backend's name once made; before that, "deferred".
  std::string_view Name() const override;
  ClipId LoadClip(std::string_view name, std::span<const std::uint8_t> bytes) override;
  void UnloadClip(ClipId clip) override;
  VoiceId Play(const PlayRequest& request) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Stop(VoiceId voice) override;
  void StopAll() override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(float unscaledDelta) override;

  // The backend made so far; null before the first sound.
  IAudioBackend* Started() const { return backend_.get(); }

private:
  IAudioBackend& Start();

  Factory factory_;
  std::unique_ptr<IAudioBackend> backend_;
};

} // namespace engine
