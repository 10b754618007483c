#include "level/runtime/commands/BaseCommand.h"

namespace kelvra::commands {

BaseCommand::BaseCommand(const BaseCommand& other)
    : ICommand(other), std::enable_shared_from_this<BaseCommand>(), onComplete_(other.onComplete_),
      onUndo_(other.onUndo_) {}

engine::Task<void> BaseCommand::Execute() {
  auto work = OnExecute();
  co_await work;
  // Hooks added while the run waited take part; index loop since a hook may add hooks.
  for (std::size_t i = 0; i < onComplete_.size(); ++i) {
    auto hook = onComplete_[i];
    hook();
  }
}

engine::Task<void> BaseCommand::Undo() {
  auto work = OnUndo();
  co_await work;
  for (std::size_t i = 0; i < onUndo_.size(); ++i) {
    auto hook = onUndo_[i];
    hook();
  }
}

std::shared_ptr<BaseCommand> BaseCommand::OnComplete(Hook hook) {
  onComplete_.push_back(std::move(hook));
  return shared_from_this();
}

std::shared_ptr<BaseCommand> BaseCommand::OnUndo(Hook hook) {
  onUndo_.push_back(std::move(hook));
  return shared_from_this();
}

std::shared_ptr<BaseCommand> BaseCommand::Clone() const { return CloneImpl(); }

} // namespace kelvra::commands
