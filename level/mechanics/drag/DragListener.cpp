/*
 * Keeps the select and deselect templates and runs fresh copies of them for derived mechanics such
 * as Drag, which starts them from its selection handlers and stops them in its Cancel.
 */
#include "level/mechanics/drag/DragListener.h"

#include <utility>

#include "level/runtime/factory/CommandFactory.h"

namespace level::mechanics {

std::shared_ptr<level::commands::ICommand> DragListener::OnSelect(std::shared_ptr<BaseCommand> command) {
  templates_.SetSelect(*this, std::move(command));
  // shared_from_this throws unless a shared_ptr already owns the command, so this cannot be called
  // on a stack object.
  return shared_from_this();
}

std::shared_ptr<level::commands::ICommand> DragListener::OnDeselect(std::shared_ptr<BaseCommand> command) {
  templates_.SetDeselect(*this, std::move(command));
  return shared_from_this();
}

engine::Task<void> DragListener::RunSelectTemplate(std::shared_ptr<const level::CommandFactory> factory) {
  // A null factory skips the hint step, and the template then starts straight away.
  if (factory) {
    auto hint = RemoveMechanicHint(*factory);
    co_await hint;
  }
  auto run = templates_.SelectCopy().RunFresh(templates_.Select());
  co_await run;
}

engine::Task<void> DragListener::RunDeselectTemplate() {
  auto run = templates_.DeselectCopy().RunFresh(templates_.Deselect());
  co_await run;
}

void DragListener::CancelTemplateCopies() noexcept { templates_.CancelCopies(); }

} // namespace level::mechanics
