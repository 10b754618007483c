/*
 * Two commands that hold other commands: Sequential awaits each child before starting the next,
 * while WaitAll starts them all and then awaits them together. Both keep their children in a
 * shared store, and they differ in how they treat a list that changes during a run: Sequential
 * fails, WaitAll works on a copy.
 */
#include "level/runtime/commands/decorators/Sequential.h"

#include <stdexcept>

#include "engine/async/Awaitables.h"
#include "level/runtime/commands/CommandErrors.h"

namespace level::commands::decorators {

namespace {
void VisitList(const std::vector<std::shared_ptr<ICommand>>& list, const std::function<void(const ICommand*)>& visit) {
  for (const auto& child : list)
    visit(child.get());
}
} // namespace

Sequential::Sequential(int capacity) : commands_(std::make_shared<Children>()) {
  if (capacity > 0) commands_->list.reserve(static_cast<std::size_t>(capacity));
}

std::shared_ptr<Sequential> Sequential::Add(std::shared_ptr<ICommand> command) {
  // Checked before the push, so a refused command leaves the list and its version untouched.
  CheckCanHold(*this, command.get());
  commands_->list.push_back(std::move(command));
  ++commands_->version;
  return SelfAs<Sequential>();
}

void Sequential::VisitChildren(const std::function<void(const ICommand*)>& visit) const {
  VisitList(commands_->list, visit);
}

void Sequential::TakeChildren(std::vector<std::shared_ptr<ICommand>>& out) noexcept {
  Children::TakeFrom(commands_, out);
}

engine::Task<void> Sequential::OnExecute() {
  const NestingLevel nesting;
  auto children = commands_;
  const auto version = children->version;
  for (std::size_t i = 0; i < children->list.size(); ++i) {
    auto child = RequireChild(children->list[i]);
    // Only the call that starts the child happens inside Enter; the wait for it comes after.
    auto run = nesting.Enter([&] { return child->Execute(); });
    co_await run;
    // Tested after each child, the last included: if the first of three calls Add on this
    // sequence, the run fails before the second starts.
    if (children->version != version) throw CollectionModified();
  }
}

engine::Task<void> Sequential::OnUndo() {
  const NestingLevel nesting;
  auto children = commands_;
  // The test reads i before lowering it, so three children give 2, 1, 0 and an empty list gives no
  // pass, with no unsigned wrap in an index.
  for (std::size_t i = children->list.size(); i-- > 0;) {
    auto child = RequireChild(children->list[i]);
    auto run = nesting.Enter([&] { return child->Undo(); });
    co_await run;
  }
}

WaitAll::WaitAll(int capacity) : commands_(std::make_shared<ChildStore<ICommand>>()) {
  if (capacity > 0) commands_->list.reserve(static_cast<std::size_t>(capacity));
}

std::shared_ptr<WaitAll> WaitAll::Add(std::shared_ptr<ICommand> command) {
  CheckCanHold(*this, command.get());
  commands_->list.push_back(std::move(command));
  return SelfAs<WaitAll>();
}

void WaitAll::VisitChildren(const std::function<void(const ICommand*)>& visit) const {
  VisitList(commands_->list, visit);
}

void WaitAll::TakeChildren(std::vector<std::shared_ptr<ICommand>>& out) noexcept {
  ChildStore<ICommand>::TakeFrom(commands_, out);
}

engine::Task<void> WaitAll::OnExecute() {
  const NestingLevel nesting;
  // A copy of the list, so an Add made while the children start cannot disturb the loop; the added
  // command first runs with the next Execute. This is why Add keeps no version here.
  auto children = commands_->list;
  std::vector<engine::Task<void>> runs;
  runs.reserve(children.size());
  nesting.Enter([&] {
    for (const auto& child : children)
      runs.push_back(RequireChild(child)->Execute());
  });
  auto all = engine::WhenAll(std::move(runs));
  co_await all;
}

engine::Task<void> WaitAll::OnUndo() { co_return; }

} // namespace level::commands::decorators
