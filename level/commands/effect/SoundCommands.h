#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/services/IAudioService.h"
#include "level/runtime/commands/BaseCommand.h"
#include "services/vibration/IVibrationService.h"

namespace level::commands {

// The sound commands keep the audio service the factory took from the registry when the
// script built them. Without one (a level run with no audio) they play nothing and end
// as usual. Undo does nothing.

// Plays a sound once and ends at once.
class PlaySound : public level::commands::BaseCommand {
  KELVRA_COMMAND(PlaySound)

public:
  PlaySound(std::shared_ptr<framework::IAudioService> audioService, std::string id, float volume);

  const std::string& Id() const { return id_; }
  float Volume() const { return volume_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  std::shared_ptr<framework::IAudioService> audioService_;
  std::string id_;
  float volume_;
};

// Starts a looping sound. With a time of 0 it ends at once and the sound plays on until
// stopped; otherwise it waits that many milliseconds of game time, stops every instance
// of the sound and ends. Nothing cuts the wait short: the command does not cancel.
class PlaySoundLoop : public level::commands::BaseCommand {
  KELVRA_COMMAND(PlaySoundLoop)

public:
  PlaySoundLoop(std::shared_ptr<framework::IAudioService> audioService, std::string id, float volume,
                std::int32_t timeMs);

  const std::string& Id() const { return id_; }
  float Volume() const { return volume_; }
  std::int32_t TimeMs() const { return timeMs_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  std::shared_ptr<framework::IAudioService> audioService_;
  std::string id_;
  float volume_;
  std::int32_t timeMs_;
};

// Starts a music playlist at a volume and ends at once.
class PlayMusic : public level::commands::BaseCommand {
  KELVRA_COMMAND(PlayMusic)

public:
  PlayMusic(std::shared_ptr<framework::IAudioService> audioService, std::string id, float volume);

  const std::string& Id() const { return id_; }
  float Volume() const { return volume_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  std::shared_ptr<framework::IAudioService> audioService_;
  std::string id_;
  float volume_;
};

// Stops every playing instance of a sound and ends at once.
class StopSound : public level::commands::BaseCommand {
  KELVRA_COMMAND(StopSound)

public:
  StopSound(std::shared_ptr<framework::IAudioService> audioService, std::string id);

  const std::string& Id() const { return id_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  std::shared_ptr<framework::IAudioService> audioService_;
  std::string id_;
};

// Asks the vibration service for a vibration and ends at once; without a service it
// ends doing nothing.
class PlayVibration : public level::commands::BaseCommand {
  KELVRA_COMMAND(PlayVibration)

public:
  PlayVibration(std::shared_ptr<services::IVibrationService> service, std::int64_t timeMs);

  std::int64_t TimeMs() const { return timeMs_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  std::shared_ptr<services::IVibrationService> service_;
  std::int64_t timeMs_;
};

} // namespace level::commands
