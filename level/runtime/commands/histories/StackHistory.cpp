/*
 * Runs commands while remembering them for undo, most recent last. A full stack is first cut down
 * by the overflow strategy: with capacity 3 and DiscardOldest, A, B, C followed by D becomes B, C,
 * D.
 */
#include "level/runtime/commands/histories/StackHistory.h"

#include <stdexcept>

namespace level::commands::histories {

CommandList DiscardOldest::Process(const CommandList& commands) {
  if (commands.empty())
    throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
  return CommandList(commands.begin() + 1, commands.end());
}

StackHistory::StackHistory(int capacity, std::shared_ptr<IHistoryOverflowStrategy> overflowStrategy)
    : capacity_(capacity), overflowStrategy_(std::move(overflowStrategy)) {
  commandStack_.reserve(5);
}

bool StackHistory::Full() const {
  // A negative capacity means no limit.
  return capacity_ >= 0 && commandStack_.size() == static_cast<std::size_t>(capacity_);
}

engine::Task<void> StackHistory::Execute(std::shared_ptr<ICommand> command) {
  if (Full()) {
    if (!overflowStrategy_) throw std::invalid_argument("StackHistory has no overflow strategy");
    commandStack_ = overflowStrategy_->Process(commandStack_);
  }
  // Remembered before it runs, so a command that fails can still be undone.
  commandStack_.push_back(command);
  auto run = command->Execute();
  co_await run;
}

engine::Task<void> StackHistory::Undo() {
  if (commandStack_.empty()) co_return;
  auto command = commandStack_.back();
  // Popped first, so a failing undo is not tried again by the next call.
  commandStack_.pop_back();
  auto run = command->Undo();
  co_await run;
}

} // namespace level::commands::histories
