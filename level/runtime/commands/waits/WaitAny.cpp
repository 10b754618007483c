/*
 * Starts its children and waits on a flag that a finished child sets through its completion
 * callback. Cancel goes to the wait through the cancellation source and to the children through
 * the shared list.
 */
#include "level/runtime/commands/waits/WaitAny.h"

#include "engine/async/Awaitables.h"

namespace level::commands {

WaitAny::WaitAny() : commands_(std::make_shared<ChildListStore>()) {}

std::shared_ptr<WaitAny> WaitAny::Add(std::shared_ptr<BaseCommand> command) {
  level::commands::CheckCanHold(*this, command.get());
  commands_->list.push_back(std::move(command));
  return SelfAs<WaitAny>();
}

void WaitAny::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
  level::commands::CancelChildren(commands_.get(), commands_->list);
}

engine::Task<void> WaitAny::OnExecute() {
  const level::commands::NestingLevel nesting;
  // Weak: a child may end long after this command is gone.
  std::weak_ptr<WaitAny> weak = SelfAs<WaitAny>();
  for (const auto& run : nesting.Enter([&] { return StartEach(CheckedChildren(commands_->list)); })) {
    // The runs are not joined: a second child that ends later just sets the flag to true again.
    run.OnDone([weak] {
      if (auto self = weak.lock()) self->complete_ = true;
    });
  }
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
  level::commands::CancelChildren(commands_.get(), commands_->list);
}

engine::Task<void> WaitAny::OnUndo() { co_return; }

void WaitAny::TakeOwnCancellation() {
  commands_ = std::make_shared<ChildListStore>(OwnCopies(commands_->list));
  // Cancel works through both the child list and this source, so both are replaced here.
  cancelSource_ = OwnSource(cancelSource_);
}

} // namespace level::commands
