/*
 * Implements commands that cancel themselves on scene and level events, a sequence that runs its
 * children in order, and a command that wraps a callback. Subscribing binds a handler to shared
 * ownership of the command, so it has to follow construction, as MakeCommand does. A sequence and
 * its plain clones share one child store, whose version lets a run notice additions.
 */
#include "level/runtime/commands/AutoCancelCommand.h"

#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/runtime/commands/CommandErrors.h"

namespace level::commands {

void SubscribeCancelKeys(const framework::Callback<>& handler) {
  framework::EventBus::AddListener(framework::EventKey::ExitScene, handler, false);
  framework::EventBus::AddListener(framework::EventKey::CleanupTask, handler, false);
  framework::EventBus::AddListener(framework::EventKey::LevelComplete, handler, false);
}

void AutoCancelCommand::SubscribeAutoCancel() {
  SubscribeCancelKeys(framework::Callback<>::Bind(SelfAs<AutoCancelCommand>(), &AutoCancelCommand::ExitSceneHandler));
}

Sequence::Sequence(int capacity) : commands_(std::make_shared<Children>()) {
  if (capacity > 0) commands_->list.reserve(static_cast<std::size_t>(capacity));
}

std::shared_ptr<Sequence> Sequence::Add(std::shared_ptr<BaseCommand> command) {
  // Checked before the push, so a refused child leaves the list and its version as they were.
  level::commands::CheckCanHold(*this, command.get());
  commands_->list.push_back(std::move(command));
  ++commands_->version;
  return SelfAs<Sequence>();
}

void Sequence::VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const {
  for (const auto& child : commands_->list)
    visit(child.get());
}

void Sequence::TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept {
  Children::TakeFrom(commands_, out);
}

engine::Task<void> Sequence::OnExecute() {
  const level::commands::NestingLevel nesting;
  auto children = commands_;
  // An Add on this sequence or on a clone sharing the store ends the run once the awaited child
  // finishes, even the last one: started at version 2, the run finds 3 and throws.
  const auto version = children->version;
  for (std::size_t i = 0; i < children->list.size(); ++i) {
    auto child = level::commands::RequireChild(children->list[i]);
    // The level is current only while the child starts and is restored before the wait, so
    // unrelated commands started meanwhile do not count as nested here.
    auto run = nesting.Enter([&] { return child->Execute(); });
    co_await run;
    if (children->version != version) throw level::commands::CollectionModified();
  }
}

engine::Task<void> Sequence::OnUndo() {
  const level::commands::NestingLevel nesting;
  auto children = commands_;
  // Last child first: three children give indices 2, 1, 0, and an empty list skips the loop.
  for (std::size_t i = children->list.size(); i-- > 0;) {
    auto child = level::commands::RequireChild(children->list[i]);
    auto run = nesting.Enter([&] { return child->Undo(); });
    co_await run;
  }
}

void Sequence::Cancel() noexcept {
  BaseCommand::Cancel();
  level::commands::CancelChildren(commands_.get(), commands_->list);
}

void Sequence::TakeOwnCancellation() {
  // Cancelling a sequence cancels its children, so each copy runs children of its own.
  commands_ = std::make_shared<Children>(OwnCopies(commands_->list));
}

void AutoCancelSequence::SubscribeAutoCancel() {
  SubscribeCancelKeys(framework::Callback<>::Bind(SelfAs<AutoCancelSequence>(), &AutoCancelSequence::ExitSceneHandler));
}

Run::Run(std::function<void()> action) {
  // An empty function is not stored, since calling it would throw; the command then completes
  // without doing anything.
  if (action) action_.push_back(std::move(action));
}

engine::Task<void> Run::OnExecute() {
  for (const auto& action : action_)
    action();
  co_return;
}

engine::Task<void> Run::OnUndo() { co_return; }

} // namespace level::commands
