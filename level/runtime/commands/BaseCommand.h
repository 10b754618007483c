#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "level/runtime/commands/ICommand.h"

namespace level::commands {

// The base of every command: completion and undo hooks, cancel, shallow clone.
// Commands are always owned by shared_ptr (see MakeCommand); a running Execute keeps
// its command alive. The base keeps no run state: each run is independent.
class BaseCommand : public ICommand, public std::enable_shared_from_this<BaseCommand> {
public:
  using Hook = std::function<void()>;

  ~BaseCommand() override = default;

  // Runs OnExecute, then the completion hooks in the order added. A failed or cancelled
  // OnExecute ends the same way and runs no hook; a hook that throws stops the rest.
  engine::Task<void> Execute() override;
  engine::Task<void> Undo() override;

  // Ends the command's waits. Must not throw: a broadcast cancels many commands in a row.
  virtual void Cancel() noexcept {}

  std::shared_ptr<BaseCommand> OnComplete(Hook hook);
  std::shared_ptr<BaseCommand> OnUndo(Hook hook);

  // A new object of the same type whose fields hold the same values; what they point to
  // (children, cancellation sources, actors) is shared. Hook lists are copied now.
  // No listener is registered for the copy.
  std::shared_ptr<BaseCommand> Clone() const;
  // A Clone that is cancelled on its own, for a template run once per event: cancelling it
  // leaves the original and its other copies as they were, while cancelling the original
  // still reaches it. Its cancellation sources are new ones linked to the original's, and
  // the children it would cancel are copies made the same way; the rest is shared as Clone
  // shares it.
  std::shared_ptr<BaseCommand> CloneWithOwnCancellation() const;

  virtual std::string_view TypeName() const = 0;

  // What keeps a command tree a tree (CommandNesting.h). A command that holds commands it
  // runs (children, templates) shows them to `visit`, names its children by an identity
  // its clones share, and hands them over to a release when it is about to go.
  virtual void VisitChildren(const std::function<void(const ICommand*)>& visit) const { (void)visit; }
  virtual const void* ChildrenIdentity() const { return this; }
  virtual void TakeChildren(std::vector<std::shared_ptr<ICommand>>& out) noexcept { (void)out; }

protected:
  BaseCommand() = default;
  BaseCommand(const BaseCommand& other);
  BaseCommand& operator=(const BaseCommand&) = delete;

  virtual engine::Task<void> OnExecute() = 0;
  virtual engine::Task<void> OnUndo() = 0;
  virtual std::shared_ptr<BaseCommand> CloneImpl() const = 0;
  // Runs on a fresh Clone made by CloneWithOwnCancellation. A command that holds a
  // cancellation source, or cancels children, replaces them here (OwnSource, OwnCopies).
  virtual void TakeOwnCancellation() {}

  // A new source that also counts as cancelled once `shared` is.
  static engine::CancellationTokenSource OwnSource(const engine::CancellationTokenSource& shared);
  // CloneWithOwnCancellation of each child; nil entries stay nil.
  static std::vector<std::shared_ptr<BaseCommand>> OwnCopies(const std::vector<std::shared_ptr<BaseCommand>>& children);

  template <class T> std::shared_ptr<T> SelfAs() { return std::static_pointer_cast<T>(shared_from_this()); }
  // One of this command's own flags, for engine::WaitForFlag: the wait must not keep the
  // command alive, and ends only through its token once the command is gone.
  std::weak_ptr<const bool> FlagOf(const bool& flag) { return std::shared_ptr<const bool>(shared_from_this(), &flag); }

private:
  std::vector<Hook> onComplete_;
  std::vector<Hook> onUndo_;
};

// Creates a command and does what must follow construction (auto-cancelling commands
// subscribe to the cancel keys here: a constructor cannot hand out shared ownership).
template <class T, class... Args> std::shared_ptr<T> MakeCommand(Args&&... args) {
  auto command = std::make_shared<T>(std::forward<Args>(args)...);
  if constexpr (requires { command->SubscribeAutoCancel(); }) command->SubscribeAutoCancel();
  return command;
}

} // namespace level::commands

// Declares what every concrete command needs: its type name, its shallow clone, and the
// public OnUndo(hook), which overriding OnUndo() would otherwise hide.
#define KELVRA_COMMAND(Type)                                                                                           \
public:                                                                                                                \
  using ::level::commands::BaseCommand::OnUndo;                                                                        \
  std::string_view TypeName() const override { return #Type; }                                                         \
                                                                                                                       \
protected:                                                                                                             \
  std::shared_ptr<::level::commands::BaseCommand> CloneImpl() const override { return std::make_shared<Type>(*this); } \
                                                                                                                       \
private:
