#pragma once

#include <cstdint>

#include "engine/async/CancellationToken.h"
#include "level/runtime/commands/AutoCancelCommand.h"

namespace level::commands {

// Waits whole seconds of scaled game time, counted from the next frame. Once cancelled,
// every later run ends at once as cancelled: the source is never replaced.
class WaitSecs : public AutoCancelCommand {
  KELVRA_COMMAND(WaitSecs)

public:
  explicit WaitSecs(std::int32_t secs) : secs_(secs) {}
  void Cancel() noexcept override;
  std::int32_t Secs() const { return secs_; }

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;

private:
  std::int32_t secs_;
  engine::CancellationTokenSource cancelSource_;
};

} // namespace level::commands
