#pragma once

#include <memory>

#include "engine/async/CancellationToken.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/waits/ChildCommands.h"

namespace level::commands {

// Runs side commands next to a main command and ends at the first frame test after the
// main command has completed; then cancels the side commands. A main command that fails
// or is cancelled runs no completion hook, so the wait then lasts until this command is
// cancelled. The main command is never cancelled from here. Each run adds one more
// completion hook to the main command; the flag it sets is never reset.
class WaitOne : public AutoCancelCommand {
  KELVRA_COMMAND(WaitOne)

public:
  explicit WaitOne(std::shared_ptr<BaseCommand> commandWaitComplete);
  std::shared_ptr<WaitOne> Add(std::shared_ptr<BaseCommand> command);
  void Cancel() noexcept override;
  const ChildList& Commands() const { return commands_->list; }
  const std::shared_ptr<BaseCommand>& CommandWaitComplete() const { return commandWaitComplete_; }

  void VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const override;
  const void* ChildrenIdentity() const override { return commands_.get(); }
  void TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept override;

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;
  void TakeOwnCancellation() override;

private:
  std::shared_ptr<ChildListStore> commands_; // the side commands, shared by clones
  std::shared_ptr<BaseCommand> commandWaitComplete_;
  bool complete_ = false;
  engine::CancellationTokenSource cancelSource_;
};

} // namespace level::commands
