#include "level/runtime/commands/waits/WaitOne.h"

#include "engine/async/Awaitables.h"
#include "level/runtime/commands/CommandErrors.h"

namespace level::commands {

WaitOne::WaitOne(std::shared_ptr<BaseCommand> commandWaitComplete)
    : commands_(std::make_shared<ChildListStore>()), commandWaitComplete_(std::move(commandWaitComplete)) {
  level::commands::CheckNestingDepth(commandWaitComplete_.get());
  commands_->list.reserve(1);
}

std::shared_ptr<WaitOne> WaitOne::Add(std::shared_ptr<BaseCommand> command) {
  level::commands::CheckCanHold(*this, command.get());
  commands_->list.push_back(std::move(command));
  return SelfAs<WaitOne>();
}

void WaitOne::VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const {
  visit(commandWaitComplete_.get());
  VisitEach(commands_->list, visit);
}

void WaitOne::TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept {
  try {
    if (commandWaitComplete_) out.push_back(std::move(commandWaitComplete_));
  } catch (...) {
    // Without memory, the main command goes the ordinary way.
  }
  ChildListStore::TakeFrom(commands_, out);
}

void WaitOne::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
}

engine::Task<void> WaitOne::OnExecute() {
  const level::commands::NestingLevel nesting;
  auto main = level::commands::RequireChild(commandWaitComplete_);
  auto sides = CheckedChildren(commands_->list);
  (void)nesting.Enter([&] { return StartEach(sides); });

  // The hook goes in before the main command starts, so one that completes at once
  // still counts. Weak: the main command can outlive this one.
  std::weak_ptr<WaitOne> weak = SelfAs<WaitOne>();
  main->OnComplete([weak] {
    if (auto self = weak.lock()) self->complete_ = true;
  });
  (void)nesting.Enter([&] { return main->Execute(); });

  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
  level::commands::CancelChildren(commands_.get(), commands_->list);
}

engine::Task<void> WaitOne::OnUndo() { co_return; }

void WaitOne::TakeOwnCancellation() {
  // The side commands are cancelled when the main one completes, and each run hooks the main one.
  commands_ = std::make_shared<ChildListStore>(OwnCopies(commands_->list));
  commandWaitComplete_ = OwnCopies({commandWaitComplete_}).front();
  cancelSource_ = OwnSource(cancelSource_);
}

} // namespace level::commands
