#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "level/runtime/commands/BaseCommand.h"

namespace kelvra::commands::decorators {

// Runs its children one after another; undoes them last to first.
class Sequential : public BaseCommand {
  KELVRA_COMMAND(Sequential)

public:
  explicit Sequential(int capacity = 1);
  std::shared_ptr<Sequential> Add(std::shared_ptr<ICommand> command);
  const std::vector<std::shared_ptr<ICommand>>& Commands() const { return commands_->list; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;

private:
  struct Children {
    std::vector<std::shared_ptr<ICommand>> list;
    std::uint64_t version = 0;
  };
  std::shared_ptr<Children> commands_;
};

// Starts every child at once and ends when all have: failed if any failed, otherwise
// cancelled if any was. Undo does nothing.
class WaitAll : public BaseCommand {
  KELVRA_COMMAND(WaitAll)

public:
  explicit WaitAll(int capacity = 1);
  std::shared_ptr<WaitAll> Add(std::shared_ptr<ICommand> command);
  const std::vector<std::shared_ptr<ICommand>>& Commands() const { return *commands_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;

private:
  std::shared_ptr<std::vector<std::shared_ptr<ICommand>>> commands_;
};

} // namespace kelvra::commands::decorators
