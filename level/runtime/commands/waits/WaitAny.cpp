#include "level/runtime/commands/waits/WaitAny.h"

#include "engine/async/Awaitables.h"

namespace quillora::commands {

WaitAny::WaitAny() : commands_(std::make_shared<ChildList>()) {}

std::shared_ptr<WaitAny> WaitAny::Add(std::shared_ptr<BaseCommand> command) {
  commands_->push_back(std::move(command));
  return SelfAs<WaitAny>();
}

void WaitAny::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
  CancelEach(*commands_);
}

engine::Task<void> WaitAny::OnExecute() {
  // Weak: a child may end long after this command is gone.
  std::weak_ptr<WaitAny> weak = SelfAs<WaitAny>();
  for (const auto& run : StartEach(CheckedChildren(*commands_))) {
    run.OnDone([weak] {
      if (auto self = weak.lock()) self->complete_ = true;
    });
  }
  auto wait = engine::WaitUntil(
      [weak] {
        auto self = weak.lock();
        return self && self->complete_;
      },
      cancelSource_.Token());
  co_await wait;
  CancelEach(*commands_);
}

engine::Task<void> WaitAny::OnUndo() { co_return; }

void WaitAny::TakeOwnCancellation() {
  commands_ = std::make_shared<ChildList>(OwnCopies(*commands_));
  cancelSource_ = OwnSource(cancelSource_);
}

} // namespace quillora::commands
