#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/commands/CommandNesting.h"

namespace level::mechanics {

// Commands a mechanic runs on the player's behalf (a target's command, a pair's command, an
// option's command), in the order the script gave them. Like a composite's children they
// may not hold the mechanic, are shared by its shallow copies and go without recursion.
class HeldCommands {
public:
  using BaseCommand = level::commands::BaseCommand;
  using ICommand = level::commands::ICommand;

  // Throws std::invalid_argument, storing nothing, when `holder` would contain itself or nest
  // too deep. A null command is kept: it fails its own run.
  void Add(const BaseCommand& holder, std::shared_ptr<BaseCommand> command) {
    level::commands::CheckCanHold(holder, command.get());
    store_->list.push_back(std::move(command));
    ++store_->version;
  }
  std::size_t Size() const { return store_->list.size(); }
  bool Empty() const { return store_->list.empty(); }
  // Null past the end.
  std::shared_ptr<BaseCommand> At(std::size_t index) const {
    return index < store_->list.size() ? store_->list[index] : nullptr;
  }
  const std::vector<std::shared_ptr<BaseCommand>>& List() const { return store_->list; }

  void Visit(const std::function<void(const ICommand*)>& visit) const {
    for (const auto& command : store_->list)
      visit(command.get());
  }
  const void* Identity() const { return store_.get(); }
  void TakeAll(std::vector<std::shared_ptr<ICommand>>& out) noexcept { Store::TakeFrom(store_, out); }

private:
  using Store = level::commands::ChildStore<BaseCommand>;
  std::shared_ptr<Store> store_ = std::make_shared<Store>();
};

} // namespace level::mechanics
