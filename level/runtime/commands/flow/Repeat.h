#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/CommandNesting.h"

namespace level::commands {

// Runs its children over and over until a break callback has fired. One cycle executes
// every child in order, then undoes every child in the same order, so commands that keep
// per-run state can run again. The flag is tested only between cycles, so a break lets
// the cycle in progress finish. The flag is never reset: a broken Repeat run again does
// no cycle, waits for the next frame test, cancels its children and completes.
class Repeat : public AutoCancelCommand {
  KELVRA_COMMAND(Repeat)

public:
  Repeat();
  std::shared_ptr<Repeat> Add(std::shared_ptr<BaseCommand> command);
  // A new callback that ends the loop after the cycle in progress, each time it is called.
  std::function<void()> Break();
  void Cancel() noexcept override;
  const std::vector<std::shared_ptr<BaseCommand>>& Commands() const { return commands_->list; }

  void VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const override;
  const void* ChildrenIdentity() const override { return commands_.get(); }
  void TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept override;

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;
  void TakeOwnCancellation() override;

private:
  using Children = level::commands::ChildStore<BaseCommand>;
  std::shared_ptr<Children> commands_; // shared by clones
  bool complete_ = false;
  engine::CancellationTokenSource cancellationTokenSource_;
};

} // namespace level::commands
