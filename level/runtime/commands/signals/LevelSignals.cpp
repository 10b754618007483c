/*
 * Each signal is a SignalCommand with a fixed event key, which OnExecute broadcasts on the event
 * bus before completing without a wait.
 */
#include "level/runtime/commands/signals/LevelSignals.h"

#include "framework/EventBus.h"
#include "framework/EventKey.h"

namespace level::commands {

engine::Task<void> SignalCommand::OnExecute() {
  framework::EventBus::Broadcast(key_);
  co_return;
}

engine::Task<void> SignalCommand::OnUndo() { co_return; }

// The base stores the pointer, not the text, so a key must outlive its command.
StartPlaying::StartPlaying() : SignalCommand(framework::EventKey::StartPlaying) {}
StopPlaying::StopPlaying() : SignalCommand(framework::EventKey::StopPlaying) {}
CompleteLevel::CompleteLevel() : SignalCommand(framework::EventKey::LevelComplete) {}
GameOver::GameOver() : SignalCommand(framework::EventKey::GameOver) {}

} // namespace level::commands
