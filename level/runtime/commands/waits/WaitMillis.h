#pragma once

#include <cstdint>

#include "engine/async/CancellationToken.h"
#include "level/runtime/commands/AutoCancelCommand.h"

namespace level::commands {

// Waits milliseconds of scaled game time, counted from the next frame. Once cancelled,
// every later run ends at once as cancelled.
class WaitMillis : public AutoCancelCommand {
  KELVRA_COMMAND(WaitMillis)

public:
  explicit WaitMillis(std::int32_t ms) : ms_(ms) {}
  void Cancel() noexcept override;
  std::int32_t Ms() const { return ms_; }

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;

private:
  std::int32_t ms_;
  engine::CancellationTokenSource cancelSource_;
};

} // namespace level::commands
