#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/commands/ICommand.h"

namespace level {
class CommandFactory;
}

namespace level::mechanics {

// The base of the drag and stroke mechanics: an auto-cancelling command that holds the
// script's select and deselect templates. Only some mechanics run them (with the helpers
// below); the others just keep them.
class DragListener : public AutoCancelCommand {
public:
  // Store the template (null clears it) and hand the command back for chaining. A template
  // that would make this command contain itself is refused (std::invalid_argument).
  std::shared_ptr<level::commands::ICommand> OnSelect(std::shared_ptr<BaseCommand> command);
  std::shared_ptr<level::commands::ICommand> OnDeselect(std::shared_ptr<BaseCommand> command);

  const std::shared_ptr<BaseCommand>& OnSelectCommand() const { return templates_.Select(); }
  const std::shared_ptr<BaseCommand>& OnDeselectCommand() const { return templates_.Deselect(); }
  // The copies running now (or last), null before the first event.
  const std::shared_ptr<BaseCommand>& CurrentSelectCommand() const { return templates_.SelectCopy().Current(); }
  const std::shared_ptr<BaseCommand>& CurrentDeselectCommand() const { return templates_.DeselectCopy().Current(); }

  void VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const override {
    templates_.Visit(visit);
  }
  void TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept override {
    templates_.TakeAll(out);
  }

protected:
  DragListener() = default;
  DragListener(const DragListener&) = default;

  // At a select: the hint actor goes (and is awaited), then a fresh copy of the select
  // template runs until it ends.
  engine::Task<void> RunSelectTemplate(std::shared_ptr<const level::CommandFactory> factory);
  // At a deselect: a fresh copy of the deselect template runs until it ends.
  engine::Task<void> RunDeselectTemplate();
  // The deselect copy, then the select copy.
  void CancelTemplateCopies() noexcept;

private:
  SelectTemplates templates_;
};

} // namespace level::mechanics
