#include "level/runtime/commands/waits/WaitSecs.h"

#include "engine/async/Awaitables.h"

namespace level::commands {

void WaitSecs::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
}

engine::Task<void> WaitSecs::OnExecute() {
  // In double: a large count of seconds must not wrap into a short or negative delay.
  auto wait = engine::Delay(static_cast<double>(secs_) * 1000.0, cancelSource_.Token());
  co_await wait;
}

engine::Task<void> WaitSecs::OnUndo() { co_return; }

} // namespace level::commands
