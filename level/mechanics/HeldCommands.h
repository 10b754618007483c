#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/commands/CommandNesting.h"

namespace level::mechanics {

// Commands a mechanic holds and runs itself (the pick-up and put-down commands of a snap-back
// drag, the conditions of a physics stroke, a target's, a pair's or an option's command), in
// the order the script gave them. They obey the rules of a composite's children
// (CommandNesting.h): none may hold the mechanic, the nesting stays bounded, they are shared
// by the mechanic's shallow copies, and they go without recursion when the last copy goes.
class HeldCommands {
public:
  using BaseCommand = level::commands::BaseCommand;
  using ICommand = level::commands::ICommand;

  // Stores `command` (null clears the slot), growing the list to hold `index`. Throws
  // std::invalid_argument, storing nothing, when `holder` would contain itself or nest too deep.
  void Set(const BaseCommand& holder, std::size_t index, std::shared_ptr<BaseCommand> command) {
    level::commands::CheckCanHold(holder, command.get());
    if (index >= store_->list.size()) store_->list.resize(index + 1);
    store_->list[index] = std::move(command);
    ++store_->version;
  }
  // Appends and gives the new index; throws as Set does. A null command is kept: it fails its
  // own run.
  std::size_t Add(const BaseCommand& holder, std::shared_ptr<BaseCommand> command) {
    level::commands::CheckCanHold(holder, command.get());
    store_->list.push_back(std::move(command));
    ++store_->version;
    return store_->list.size() - 1;
  }
  std::size_t Size() const { return store_->list.size(); }
  bool Empty() const { return store_->list.empty(); }
  // Null for an empty slot or past the end.
  std::shared_ptr<BaseCommand> At(std::size_t index) const {
    return index < store_->list.size() ? store_->list[index] : nullptr;
  }
  std::shared_ptr<BaseCommand> Get(std::size_t index) const { return At(index); }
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
