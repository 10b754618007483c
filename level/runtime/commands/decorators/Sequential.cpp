#include "level/runtime/commands/decorators/Sequential.h"

#include <stdexcept>

#include "engine/async/Awaitables.h"
#include "level/runtime/commands/CommandErrors.h"

namespace kelvra::commands::decorators {

Sequential::Sequential(int capacity) : commands_(std::make_shared<Children>()) {
  if (capacity > 0) commands_->list.reserve(static_cast<std::size_t>(capacity));
}

std::shared_ptr<Sequential> Sequential::Add(std::shared_ptr<ICommand> command) {
  commands_->list.push_back(std::move(command));
  ++commands_->version;
  return SelfAs<Sequential>();
}

engine::Task<void> Sequential::OnExecute() {
  auto children = commands_;
  const auto version = children->version;
  for (std::size_t i = 0; i < children->list.size(); ++i) {
    auto child = RequireChild(children->list[i]);
    auto run = child->Execute();
    co_await run;
    if (children->version != version) throw CollectionModified();
  }
}

engine::Task<void> Sequential::OnUndo() {
  auto children = commands_;
  for (std::size_t i = children->list.size(); i-- > 0;) {
    auto child = RequireChild(children->list[i]);
    auto run = child->Undo();
    co_await run;
  }
}

WaitAll::WaitAll(int capacity) : commands_(std::make_shared<std::vector<std::shared_ptr<ICommand>>>()) {
  if (capacity > 0) commands_->reserve(static_cast<std::size_t>(capacity));
}

std::shared_ptr<WaitAll> WaitAll::Add(std::shared_ptr<ICommand> command) {
  commands_->push_back(std::move(command));
  return SelfAs<WaitAll>();
}

engine::Task<void> WaitAll::OnExecute() {
  auto children = *commands_;
  std::vector<engine::Task<void>> runs;
  runs.reserve(children.size());
  for (const auto& child : children) runs.push_back(RequireChild(child)->Execute());
  auto all = engine::WhenAll(std::move(runs));
  co_await all;
}

engine::Task<void> WaitAll::OnUndo() { co_return; }

} // namespace kelvra::commands::decorators
