#include "level/runtime/commands/flow/Repeat.h"

#include "engine/async/Awaitables.h"
#include "level/runtime/commands/CommandErrors.h"
#include "level/runtime/commands/waits/ChildCommands.h"

namespace level::commands {

Repeat::Repeat() : commands_(std::make_shared<Children>()) {}

std::shared_ptr<Repeat> Repeat::Add(std::shared_ptr<BaseCommand> command) {
  level::commands::CheckCanHold(*this, command.get());
  commands_->list.push_back(std::move(command));
  ++commands_->version;
  return SelfAs<Repeat>();
}

std::function<void()> Repeat::Break() {
  // Weak: a script may keep the callback after the tree is gone; it then does nothing.
  std::weak_ptr<Repeat> weak = SelfAs<Repeat>();
  return [weak] {
    if (auto self = weak.lock()) self->complete_ = true;
  };
}

void Repeat::VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const {
  VisitEach(commands_->list, visit);
}

void Repeat::TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept {
  Children::TakeFrom(commands_, out);
}

void Repeat::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  level::commands::CancelChildren(commands_.get(), commands_->list);
  cancellationTokenSource_.Cancel();
}

engine::Task<void> Repeat::OnExecute() {
  const level::commands::NestingLevel nesting;
  auto children = commands_;
  while (!complete_) {
    // A cycle in which nothing waits would spin inside one frame for as long as the flag
    // stays false; such a cycle yields to the next frame first. Cycles that wait keep
    // their timing.
    bool waited = false;
    auto version = children->version;
    for (std::size_t i = 0; i < children->list.size(); ++i) {
      auto child = level::commands::RequireChild(children->list[i]);
      auto run = nesting.Enter([&] { return child->Execute(); });
      waited = waited || !run.IsDone();
      co_await run;
      if (children->version != version) throw level::commands::CollectionModified();
    }
    version = children->version;
    for (std::size_t i = 0; i < children->list.size(); ++i) {
      auto child = level::commands::RequireChild(children->list[i]);
      auto undo = nesting.Enter([&] { return child->Undo(); });
      waited = waited || !undo.IsDone();
      co_await undo;
      if (children->version != version) throw level::commands::CollectionModified();
    }
    if (!complete_ && !waited) {
      auto next = engine::NextFrame(cancellationTokenSource_.Token());
      co_await next;
    }
  }
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancellationTokenSource_.Token());
  co_await wait;
  level::commands::CancelChildren(children.get(), children->list);
}

engine::Task<void> Repeat::OnUndo() { co_return; }

void Repeat::TakeOwnCancellation() {
  commands_ = std::make_shared<Children>(OwnCopies(commands_->list));
  cancellationTokenSource_ = OwnSource(cancellationTokenSource_);
}

} // namespace level::commands
