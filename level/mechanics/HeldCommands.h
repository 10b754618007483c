#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/commands/BaseCommand.h"

namespace level::mechanics {

// Commands a mechanic holds and runs itself (the pick-up and put-down commands of a snap-back
// drag, the conditions of a physics stroke). They obey the rules of a composite's children
// (CommandNesting.h): none may hold the mechanic, the nesting stays bounded, and they go
// without recursion when the mechanic goes. A shallow copy of the mechanic shares them.
class HeldCommands {
public:
  using BaseCommand = level::commands::BaseCommand;
  using ICommand = level::commands::ICommand;

  HeldCommands() = default;
  HeldCommands(const HeldCommands&) = default;
  HeldCommands& operator=(const HeldCommands&) = delete;
  ~HeldCommands();

  // Stores `command` (null clears the slot), growing the list to hold `index`. Throws
  // std::invalid_argument, storing nothing, when `holder` may not hold it.
  void Set(const BaseCommand& holder, std::size_t index, std::shared_ptr<BaseCommand> command);
  // Appends; gives the new index. Throws as Set does.
  std::size_t Add(const BaseCommand& holder, std::shared_ptr<BaseCommand> command);
  // Null for an empty or missing slot.
  std::shared_ptr<BaseCommand> Get(std::size_t index) const;
  std::size_t Size() const { return commands_.size(); }

  void Visit(const std::function<void(const ICommand*)>& visit) const;
  void TakeAll(std::vector<std::shared_ptr<ICommand>>& out) noexcept;

private:
  std::vector<std::shared_ptr<BaseCommand>> commands_;
};

} // namespace level::mechanics
