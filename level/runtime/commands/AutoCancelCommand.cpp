#include "level/runtime/commands/AutoCancelCommand.h"

#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/runtime/commands/CommandErrors.h"

namespace quillora::commands {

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
  commands_->list.push_back(std::move(command));
  ++commands_->version;
  return SelfAs<Sequence>();
}

engine::Task<void> Sequence::OnExecute() {
  auto children = commands_;
  const auto version = children->version;
  for (std::size_t i = 0; i < children->list.size(); ++i) {
    auto child = kelvra::commands::RequireChild(children->list[i]);
    auto run = child->Execute();
    co_await run;
    if (children->version != version) throw kelvra::commands::CollectionModified();
  }
}

engine::Task<void> Sequence::OnUndo() {
  auto children = commands_;
  for (std::size_t i = children->list.size(); i-- > 0;) {
    auto child = kelvra::commands::RequireChild(children->list[i]);
    auto run = child->Undo();
    co_await run;
  }
}

void Sequence::Cancel() noexcept {
  BaseCommand::Cancel();
  // Copy: a child's cancel must not be able to invalidate the walk.
  auto children = commands_->list;
  for (const auto& child : children) {
    if (child) child->Cancel();
  }
}

void Sequence::TakeOwnCancellation() {
  // Cancelling a sequence cancels its children, so each copy runs children of its own.
  commands_ = std::make_shared<Children>(Children{OwnCopies(commands_->list), 0});
}

void AutoCancelSequence::SubscribeAutoCancel() {
  SubscribeCancelKeys(framework::Callback<>::Bind(SelfAs<AutoCancelSequence>(), &AutoCancelSequence::ExitSceneHandler));
}

Run::Run(std::function<void()> action) {
  if (action) action_.push_back(std::move(action));
}

engine::Task<void> Run::OnExecute() {
  for (const auto& action : action_)
    action();
  co_return;
}

engine::Task<void> Run::OnUndo() { co_return; }

} // namespace quillora::commands
