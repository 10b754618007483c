#include "level/mechanics/drag/DragListener.h"

#include "level/runtime/factory/CommandFactory.h"

#include <utility>

namespace quillora::commands {

std::shared_ptr<kelvra::commands::ICommand> DragListener::OnSelect(std::shared_ptr<BaseCommand> command) {
  onSelectCommand_ = std::move(command);
  return shared_from_this();
}

std::shared_ptr<kelvra::commands::ICommand> DragListener::OnDeselect(std::shared_ptr<BaseCommand> command) {
  onDeselectCommand_ = std::move(command);
  return shared_from_this();
}

engine::Task<void> DragListener::RunSelectTemplate(std::shared_ptr<const level::CommandFactory> factory) {
  if (factory) {
    auto hint = RemoveMechanicHint(*factory);
    co_await hint;
  }
  auto run = curSelectCmd_.RunFresh(onSelectCommand_);
  co_await run;
}

engine::Task<void> DragListener::RunDeselectTemplate() {
  auto run = curDeselectCmd_.RunFresh(onDeselectCommand_);
  co_await run;
}

void DragListener::CancelTemplateCopies() noexcept {
  curDeselectCmd_.Cancel();
  curSelectCmd_.Cancel();
}

} // namespace quillora::commands
