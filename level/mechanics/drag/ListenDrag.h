#pragma once

#include <memory>
#include <string>

#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/ICommand.h"
#include "level/runtime/world/World.h"

namespace level::mechanics {

// Runs the script's commands whenever an actor is picked up or put down: at every select a
// fresh copy of the select template (the previous copy cancelled first), at every deselect
// the same with the deselect template. It completes as soon as it has subscribed and listens
// until it is cancelled; cancel leaves the copies still running alone. No hint removal.
class ListenDrag : public AutoCancelCommand {
  KELVRA_COMMAND(ListenDrag)

public:
  ListenDrag(level::WorldRef world, std::string actorId);

  std::shared_ptr<level::commands::ICommand> OnSelect(std::shared_ptr<BaseCommand> command);
  std::shared_ptr<level::commands::ICommand> OnDeselect(std::shared_ptr<BaseCommand> command);
  void Cancel() noexcept override;

  const std::string& ActorId() const { return actorId_; }
  const std::shared_ptr<BaseCommand>& CurrentSelectCommand() const { return templates_.SelectCopy().Current(); }
  const std::shared_ptr<BaseCommand>& CurrentDeselectCommand() const { return templates_.DeselectCopy().Current(); }

  void VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const override {
    templates_.Visit(visit);
  }
  void TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept override {
    templates_.TakeAll(out);
  }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  void HandleSelected();
  void HandleDeselected();

  level::WorldRef world_;
  std::string actorId_;
  std::shared_ptr<level::IActor> actor_;
  SelectTemplates templates_;
  InputHandlers inputHandlers_;
};

} // namespace level::mechanics
