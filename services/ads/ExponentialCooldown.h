#pragma once

#include <cstdint>
#include <memory>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "services/ads/IRequestStrategy.h"

namespace services {

// Retries after base^n seconds of game time, n the number of failures in a row (at most
// maxRetryAttempt). Requests during a wait are ignored and not counted. Own it through a
// shared_ptr: a running wait then keeps it alive.
class ExponentialCooldown final : public IRequestStrategy, public std::enable_shared_from_this<ExponentialCooldown> {
public:
  // The game's settings: waits of 2, 4, 8, 16 ... seconds.
  static constexpr std::int32_t GameMaxRetryAttempt = 999;
  static constexpr std::uint16_t GameBaseValue = 2;
  // The longest wait, in whole milliseconds.
  static constexpr std::int32_t MaxWaitMilliseconds = INT32_MAX;

  ExponentialCooldown(std::int32_t maxRetryAttempt, std::uint16_t baseValue);
  ~ExponentialCooldown() override;
  ExponentialCooldown(const ExponentialCooldown&) = delete;
  ExponentialCooldown& operator=(const ExponentialCooldown&) = delete;

  // Starts a wait unless one runs; when it ends, OnRequest is raised.
  void Request() override;
  // The next failure waits the shortest time again; a running wait goes on.
  void MarkSuccess() override { retryAttempt_ = 0; }

  bool Cooldown() const { return cooldown_; }
  std::int32_t RetryAttempt() const { return retryAttempt_; }
  std::int32_t MaxRetryAttempt() const { return maxRetryAttempt_; }
  std::uint16_t BaseValue() const { return baseValue_; }

  // baseValue^min(maxRetryAttempt, retryAttempt) seconds in whole milliseconds. A power whose
  // milliseconds would pass MaxWaitMilliseconds holds at the longest one that fits.
  static std::int32_t WaitMilliseconds(std::int32_t retryAttempt, std::int32_t maxRetryAttempt,
                                       std::uint16_t baseValue);

private:
  engine::Task<void> Wait(std::int32_t milliseconds, engine::CancellationToken token);

  bool cooldown_ = false;
  std::int32_t maxRetryAttempt_;
  std::uint16_t baseValue_;
  std::int32_t retryAttempt_ = 0;
  engine::CancellationTokenSource cancellation_;
  engine::Task<void> wait_;
};

} // namespace services
