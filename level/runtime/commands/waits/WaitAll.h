#pragma once

#include <memory>

#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/commands/waits/ChildCommands.h"

namespace level::commands {

// Starts every child at once and ends when all have ended: failed if any failed,
// otherwise cancelled if any was. It has no listeners and no source of its own; it is
// cancelled through its parent or by a direct call, which it passes to its children.
class WaitAll : public level::commands::BaseCommand {
  KELVRA_COMMAND(WaitAll)

public:
  explicit WaitAll(int capacity = 1);
  std::shared_ptr<WaitAll> Add(std::shared_ptr<BaseCommand> command);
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
};

} // namespace level::commands
