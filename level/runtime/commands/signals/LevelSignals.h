#pragma once

#include "level/runtime/commands/BaseCommand.h"

namespace level::commands {

// Tells the rest of the game where the level stands: broadcasts one key and completes.
// Never auto-cancelled, and undo withdraws nothing.
class SignalCommand : public BaseCommand {
protected:
  explicit SignalCommand(const char* key) : key_(key) {}
  SignalCommand(const SignalCommand&) = default;

  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;

private:
  const char* key_;
};

class StartPlaying : public SignalCommand {
  KELVRA_COMMAND(StartPlaying)
public:
  StartPlaying();
};

class StopPlaying : public SignalCommand {
  KELVRA_COMMAND(StopPlaying)
public:
  StopPlaying();
};

class CompleteLevel : public SignalCommand {
  KELVRA_COMMAND(CompleteLevel)
public:
  CompleteLevel();
};

class GameOver : public SignalCommand {
  KELVRA_COMMAND(GameOver)
public:
  GameOver();
};

} // namespace level::commands
