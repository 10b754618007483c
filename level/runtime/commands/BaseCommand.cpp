#include "level/runtime/commands/BaseCommand.h"

#include <algorithm>

namespace level::commands {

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

namespace {
// The commands whose copies are being made, outermost first: a script can put a command
// inside itself, and its copy then holds that same command instead of copying forever.
thread_local std::vector<const BaseCommand*> copying;

struct CopyingScope {
  explicit CopyingScope(const BaseCommand* command) { copying.push_back(command); }
  ~CopyingScope() { copying.pop_back(); }
  CopyingScope(const CopyingScope&) = delete;
  CopyingScope& operator=(const CopyingScope&) = delete;
};
} // namespace

std::shared_ptr<BaseCommand> BaseCommand::CloneWithOwnCancellation() const {
  auto copy = CloneImpl();
  const CopyingScope scope(this);
  copy->TakeOwnCancellation();
  return copy;
}

engine::CancellationTokenSource BaseCommand::OwnSource(const engine::CancellationTokenSource& shared) {
  return engine::CancellationTokenSource::CreateLinked({shared.Token()});
}

std::vector<std::shared_ptr<BaseCommand>>
BaseCommand::OwnCopies(const std::vector<std::shared_ptr<BaseCommand>>& children) {
  std::vector<std::shared_ptr<BaseCommand>> copies;
  copies.reserve(children.size());
  for (const auto& child : children) {
    const bool inside = child && std::find(copying.begin(), copying.end(), child.get()) != copying.end();
    copies.push_back(child && !inside ? child->CloneWithOwnCancellation() : child);
  }
  return copies;
}

} // namespace level::commands
