#include "level/runtime/commands/waits/WaitOne.h"

#include "engine/async/Awaitables.h"
#include "level/runtime/commands/CommandErrors.h"

namespace quillora::commands {

WaitOne::WaitOne(std::shared_ptr<BaseCommand> commandWaitComplete)
    : commands_(std::make_shared<ChildList>()), commandWaitComplete_(std::move(commandWaitComplete)) {
  commands_->reserve(1);
}

std::shared_ptr<WaitOne> WaitOne::Add(std::shared_ptr<BaseCommand> command) {
  commands_->push_back(std::move(command));
  return SelfAs<WaitOne>();
}

void WaitOne::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
}

engine::Task<void> WaitOne::OnExecute() {
  auto main = kelvra::commands::RequireChild(commandWaitComplete_);
  auto sides = CheckedChildren(*commands_);
  (void)StartEach(sides);

  // The hook goes in before the main command starts, so one that completes at once
  // still counts. Weak: the main command can outlive this one.
  std::weak_ptr<WaitOne> weak = SelfAs<WaitOne>();
  main->OnComplete([weak] {
    if (auto self = weak.lock()) self->complete_ = true;
  });
  (void)main->Execute();

  auto wait = engine::WaitUntil(
      [weak] {
        auto self = weak.lock();
        return self && self->complete_;
      },
      cancelSource_.Token());
  co_await wait;
  CancelEach(*commands_);
}

engine::Task<void> WaitOne::OnUndo() { co_return; }

void WaitOne::TakeOwnCancellation() {
  // The side commands are cancelled when the main one completes, and each run hooks the main one.
  commands_ = std::make_shared<ChildList>(OwnCopies(*commands_));
  commandWaitComplete_ = OwnCopies({commandWaitComplete_}).front();
  cancelSource_ = OwnSource(cancelSource_);
}

} // namespace quillora::commands
