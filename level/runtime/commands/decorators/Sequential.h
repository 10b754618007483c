#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/commands/CommandNesting.h"

namespace level::commands::decorators {

// Runs its children one after another; undoes them last to first.
class Sequential : public BaseCommand {
  KELVRA_COMMAND(Sequential)

public:
  explicit Sequential(int capacity = 1);
  std::shared_ptr<Sequential> Add(std::shared_ptr<ICommand> command);
  const std::vector<std::shared_ptr<ICommand>>& Commands() const { return commands_->list; }

  void VisitChildren(const std::function<void(const ICommand*)>& visit) const override;
  const void* ChildrenIdentity() const override { return commands_.get(); }
  void TakeChildren(std::vector<std::shared_ptr<ICommand>>& out) noexcept override;

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;

private:
  using Children = ChildStore<ICommand>;
  std::shared_ptr<Children> commands_;
};

// Starts every child at once and ends when all have: failed if any failed, otherwise
// cancelled if any was. Undo does nothing.
class WaitAll : public BaseCommand {
  KELVRA_COMMAND(WaitAll)

public:
  explicit WaitAll(int capacity = 1);
  std::shared_ptr<WaitAll> Add(std::shared_ptr<ICommand> command);
  const std::vector<std::shared_ptr<ICommand>>& Commands() const { return commands_->list; }

  void VisitChildren(const std::function<void(const ICommand*)>& visit) const override;
  const void* ChildrenIdentity() const override { return commands_.get(); }
  void TakeChildren(std::vector<std::shared_ptr<ICommand>>& out) noexcept override;

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;

private:
  std::shared_ptr<ChildStore<ICommand>> commands_;
};

} // namespace level::commands::decorators
