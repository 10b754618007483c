#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/Callback.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/commands/CommandNesting.h"

namespace level::commands {

using level::commands::BaseCommand;
using level::commands::MakeCommand;

// Adds `handler` as a scene listener of "exsce", "cltask" and "lvcom", in that order.
void SubscribeCancelKeys(const framework::Callback<>& handler);

// A command that cancels itself when the level completes ("lvcom"), is reset ("cltask")
// or its scene exits ("exsce"). The listeners are added once, right after construction
// (MakeCommand), stay until the scene's listeners are cleared, and keep the command
// alive until then. A clone has no listeners of its own.
class AutoCancelCommand : public BaseCommand {
public:
  void SubscribeAutoCancel();

protected:
  AutoCancelCommand() = default;
  AutoCancelCommand(const AutoCancelCommand&) = default;

private:
  void ExitSceneHandler() { Cancel(); }
};

// Runs its children one after another. Cancel reaches every child; the run itself ends
// through the child that is awaited. Add refuses a child that would make the sequence
// contain itself or nest too deep.
class Sequence : public BaseCommand {
  KELVRA_COMMAND(Sequence)

public:
  explicit Sequence(int capacity = 1);
  std::shared_ptr<Sequence> Add(std::shared_ptr<BaseCommand> command);
  void Cancel() noexcept override;
  const std::vector<std::shared_ptr<BaseCommand>>& Commands() const { return commands_->list; }

  void VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const override;
  const void* ChildrenIdentity() const override { return commands_.get(); }
  void TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept override;

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;
  void TakeOwnCancellation() override;

private:
  using Children = level::commands::ChildStore<BaseCommand>;
  std::shared_ptr<Children> commands_; // shared by clones
};

// The sequence scripts get: it cancels itself on the same three keys.
class AutoCancelSequence : public Sequence {
  KELVRA_COMMAND(AutoCancelSequence)

public:
  AutoCancelSequence() : Sequence(1) {}
  AutoCancelSequence(const AutoCancelSequence&) = default;
  void SubscribeAutoCancel();

private:
  void ExitSceneHandler() { Cancel(); }
};

// Calls a script callback at its place in a flow.
class Run : public AutoCancelCommand {
  KELVRA_COMMAND(Run)

public:
  explicit Run(std::function<void()> action);

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;

private:
  std::vector<std::function<void()>> action_;
};

} // namespace level::commands
