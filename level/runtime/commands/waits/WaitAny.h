#pragma once

#include <memory>

#include "engine/async/CancellationToken.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/waits/ChildCommands.h"

namespace level::commands {

// Starts every child and ends at the first frame test after one of them has ended,
// however it ended; then cancels them all. Without children it ends only as cancelled.
// The flag is never reset: a later run starts the children again and ends at the next
// frame test.
class WaitAny : public AutoCancelCommand {
  KELVRA_COMMAND(WaitAny)

public:
  WaitAny();
  std::shared_ptr<WaitAny> Add(std::shared_ptr<BaseCommand> command);
  void Cancel() noexcept override;
  const ChildList& Commands() const { return commands_->list; }

  void VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const override {
    VisitEach(commands_->list, visit);
  }
  const void* ChildrenIdentity() const override { return commands_.get(); }
  void TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept override {
    ChildListStore::TakeFrom(commands_, out);
  }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;
  void TakeOwnCancellation() override;

private:
  std::shared_ptr<ChildListStore> commands_; // shared by clones
  bool complete_ = false;
  engine::CancellationTokenSource cancelSource_;
};

} // namespace level::commands
