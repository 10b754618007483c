#include "services/ads/ExponentialCooldown.h"

#include <algorithm>

#include "engine/async/Awaitables.h"
#include "engine/async/FrameScheduler.h"
#include "engine/core/Log.h"

namespace services {

ExponentialCooldown::ExponentialCooldown(std::int32_t maxRetryAttempt, std::uint16_t baseValue)
    : maxRetryAttempt_(maxRetryAttempt), baseValue_(baseValue) {}

ExponentialCooldown::~ExponentialCooldown() {
  // A wait that outlives its owner ends at its next frame step without touching it.
  cancellation_.Cancel();
}

std::int32_t ExponentialCooldown::WaitMilliseconds(std::int32_t retryAttempt, std::int32_t maxRetryAttempt,
                                                   std::uint16_t baseValue) {
  const std::int32_t n = std::max<std::int32_t>(0, std::min(maxRetryAttempt, retryAttempt));
  if (n == 0) return 1000;
  if (baseValue == 0) return 0;
  if (baseValue == 1) return 1000;
  // Grown step by step in 64 bits so that no power overflows; the last one that fits stays.
  std::int64_t seconds = 1;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int64_t next = seconds * baseValue;
    if (next * 1000 > MaxWaitMilliseconds) break;
    seconds = next;
  }
  return static_cast<std::int32_t>(seconds * 1000);
}

void ExponentialCooldown::Request() {
  if (cooldown_) return;
  cooldown_ = true;
  if (retryAttempt_ < INT32_MAX) ++retryAttempt_;
  if (!engine::FrameScheduler::TryCurrent()) {
    engine::Log::Error("The ad retry wait needs a running frame loop; no retry is scheduled");
    cooldown_ = false;
    return;
  }
  wait_ = Wait(WaitMilliseconds(retryAttempt_, maxRetryAttempt_, baseValue_), cancellation_.Token());
}

engine::Task<void> ExponentialCooldown::Wait(std::int32_t milliseconds, engine::CancellationToken token) {
  auto delay = engine::Delay(static_cast<double>(milliseconds), token);
  co_await delay;
  cooldown_ = false;
  OnRequest.Invoke();
}

} // namespace services
