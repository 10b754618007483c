#include "level/commands/effect/SoundCommands.h"

#include <utility>

#include "engine/async/Awaitables.h"

namespace level::commands {

PlaySound::PlaySound(std::shared_ptr<framework::IAudioService> audioService, std::string id, float volume)
    : audioService_(std::move(audioService)), id_(std::move(id)), volume_(volume) {}

engine::Task<void> PlaySound::OnExecute() {
  if (audioService_) audioService_->PlaySound(id_, volume_);
  co_return;
}

PlaySoundLoop::PlaySoundLoop(std::shared_ptr<framework::IAudioService> audioService, std::string id, float volume,
                             std::int32_t timeMs)
    : audioService_(std::move(audioService)), id_(std::move(id)), volume_(volume), timeMs_(timeMs) {}

engine::Task<void> PlaySoundLoop::OnExecute() {
  // Keep the service and id of this run: the wait may outlive a later change of fields.
  std::shared_ptr<framework::IAudioService> audio = audioService_;
  const std::string id = id_;
  if (audio) audio->PlaySoundLoop(id, volume_);
  if (timeMs_ == 0) co_return;
  // No token: level ends and restarts do not cut the wait; a negative time fails here,
  // with the sound already looping.
  auto wait = engine::Delay(static_cast<double>(timeMs_));
  co_await wait;
  if (audio) audio->Stop(id);
}

PlayMusic::PlayMusic(std::shared_ptr<framework::IAudioService> audioService, std::string id, float volume)
    : audioService_(std::move(audioService)), id_(std::move(id)), volume_(volume) {}

engine::Task<void> PlayMusic::OnExecute() {
  if (audioService_) audioService_->PlayMusic(id_, volume_);
  co_return;
}

StopSound::StopSound(std::shared_ptr<framework::IAudioService> audioService, std::string id)
    : audioService_(std::move(audioService)), id_(std::move(id)) {}

engine::Task<void> StopSound::OnExecute() {
  if (audioService_) audioService_->Stop(id_);
  co_return;
}

PlayVibration::PlayVibration(std::shared_ptr<services::IVibrationService> service, std::int64_t timeMs)
    : service_(std::move(service)), timeMs_(timeMs) {}

engine::Task<void> PlayVibration::OnExecute() {
  if (service_) service_->Play(timeMs_);
  co_return;
}

} // namespace level::commands
