/*
 * Runs a list of child commands side by side. Add fills the shared list, OnExecute checks and
 * starts its entries and awaits their joined tasks, and Cancel reaches the children through the
 * same list.
 */
#include "level/runtime/commands/waits/WaitAll.h"

#include "engine/async/Awaitables.h"

namespace level::commands {

WaitAll::WaitAll(int capacity) : commands_(std::make_shared<ChildListStore>()) {
  // Zero or a negative capacity reserves nothing: -1 cast to size_t would become a huge count and
  // make reserve throw.
  if (capacity > 0) commands_->list.reserve(static_cast<std::size_t>(capacity));
}

std::shared_ptr<WaitAll> WaitAll::Add(std::shared_ptr<BaseCommand> command) {
  level::commands::CheckCanHold(*this, command.get());
  commands_->list.push_back(std::move(command));
  return SelfAs<WaitAll>();
}

void WaitAll::Cancel() noexcept {
  BaseCommand::Cancel();
  level::commands::CancelChildren(commands_.get(), commands_->list);
}

engine::Task<void> WaitAll::OnExecute() {
  const level::commands::NestingLevel nesting;
  auto runs = nesting.Enter([&] { return StartEach(CheckedChildren(commands_->list)); });
  auto all = engine::WhenAll(std::move(runs));
  co_await all;
}

engine::Task<void> WaitAll::OnUndo() { co_return; }

void WaitAll::TakeOwnCancellation() { commands_ = std::make_shared<ChildListStore>(OwnCopies(commands_->list)); }

} // namespace level::commands
