/*
 * Keeps a mechanic's commands in an indexed list, checking each against its holder before storing
 * it. On destruction the list is emptied into a local vector, which is handed to ReleaseChain
 * instead of letting the members go one inside another.
 */
#include "level/mechanics/HeldCommands.h"

#include <utility>

#include "level/runtime/commands/CommandNesting.h"

namespace level::mechanics {

HeldCommands::~HeldCommands() {
  std::vector<std::shared_ptr<ICommand>> doomed;
  TakeAll(doomed);
  level::commands::ReleaseChain(std::move(doomed));
}

void HeldCommands::Set(const BaseCommand& holder, std::size_t index, std::shared_ptr<BaseCommand> command) {
  level::commands::CheckCanHold(holder, command.get());
  // Skipped slots stay null: index 3 on an empty list makes four slots, with 0 to 2 empty.
  if (index >= commands_.size()) commands_.resize(index + 1);
  commands_[index] = std::move(command);
}

std::size_t HeldCommands::Add(const BaseCommand& holder, std::shared_ptr<BaseCommand> command) {
  level::commands::CheckCanHold(holder, command.get());
  commands_.push_back(std::move(command));
  return commands_.size() - 1;
}

std::shared_ptr<HeldCommands::BaseCommand> HeldCommands::Get(std::size_t index) const {
  return index < commands_.size() ? commands_[index] : nullptr;
}

void HeldCommands::Visit(const std::function<void(const ICommand*)>& visit) const {
  for (const auto& command : commands_)
    visit(command.get());
}

void HeldCommands::TakeAll(std::vector<std::shared_ptr<ICommand>>& out) noexcept {
  level::commands::MoveChildren(commands_, out);
}

} // namespace level::mechanics
