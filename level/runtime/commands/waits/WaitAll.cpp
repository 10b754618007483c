#include "level/runtime/commands/waits/WaitAll.h"

#include "engine/async/Awaitables.h"

namespace quillora::commands {

WaitAll::WaitAll(int capacity) : commands_(std::make_shared<ChildList>()) {
  if (capacity > 0) commands_->reserve(static_cast<std::size_t>(capacity));
}

std::shared_ptr<WaitAll> WaitAll::Add(std::shared_ptr<BaseCommand> command) {
  commands_->push_back(std::move(command));
  return SelfAs<WaitAll>();
}

void WaitAll::Cancel() noexcept {
  BaseCommand::Cancel();
  CancelEach(*commands_);
}

engine::Task<void> WaitAll::OnExecute() {
  auto runs = StartEach(CheckedChildren(*commands_));
  auto all = engine::WhenAll(std::move(runs));
  co_await all;
}

engine::Task<void> WaitAll::OnUndo() { co_return; }

void WaitAll::TakeOwnCancellation() { commands_ = std::make_shared<ChildList>(OwnCopies(*commands_)); }

} // namespace quillora::commands
