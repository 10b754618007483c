/*
 * Waits out a delay that can be cut short: Cancel signals the source whose token OnExecute gave to
 * the delay.
 */
#include "level/runtime/commands/waits/WaitMillis.h"

#include "engine/async/Awaitables.h"

namespace level::commands {

void WaitMillis::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
}

engine::Task<void> WaitMillis::OnExecute() {
  auto wait = engine::Delay(static_cast<double>(ms_), cancelSource_.Token());
  co_await wait;
}

engine::Task<void> WaitMillis::OnUndo() { co_return; }

} // namespace level::commands
