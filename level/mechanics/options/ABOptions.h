#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "level/mechanics/HeldCommands.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level {
class CommandFactory;
}

namespace level::mechanics {

// A choice: the panel actor's option buttons, each bound to the command that plays that
// choice out. A press shows the option's mark, starts its command and locks the whole panel.
// The mechanic itself never completes: it waits for the level's end, restart or the scene's
// exit, which cancel it. Running it again on a panel used before unlocks the panel and binds
// the buttons afresh.
class ABOptions : public AutoCancelCommand {
  KELVRA_COMMAND(ABOptions)

public:
  ABOptions(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world, std::string id);

  std::shared_ptr<ABOptions> Add(const std::string& idButton, std::shared_ptr<BaseCommand> baseCommand);
  void Cancel() noexcept override;

  const std::string& Id() const { return id_; }
  std::size_t OptionCount() const { return cmds_.Size(); }

  void VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const override;
  const void* ChildrenIdentity() const override { return cmds_.Identity(); }
  void TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept override;

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  std::shared_ptr<const level::CommandFactory> commandFactory_;
  level::WorldRef world_;
  std::string id_;
  bool complete_ = false; // nothing sets it: only a cancel ends the wait
  engine::CancellationTokenSource cancelSource_;
  HeldCommands cmds_;
  std::vector<std::string> idsButton_;
};

} // namespace level::mechanics
