#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "services/ads/IRequestStrategy.h"

namespace services {

// The reload rules one auto-request decorator follows, over a strategy that several formats
// may share: a failed load asks the strategy, and when the strategy's wait ends only a format
// whose last load failed loads again. A close or a failed show reloads once, and not at all
// when a listener of that event already asked for a load.
class AutoReload {
public:
  // `reload` loads the format again. A null strategy is logged and never retries; `owner`
  // names the decorator in that log line.
  AutoReload(std::shared_ptr<IRequestStrategy> strategy, std::function<void()> reload, std::string_view owner);
  AutoReload(const AutoReload&) = delete;
  AutoReload& operator=(const AutoReload&) = delete;

  IRequestStrategy& Strategy() const { return *strategy_; }
  bool RetryPending() const { return retryPending_; }

  void LoadSucceeded();
  void LoadFailed();
  // Every load of the format goes through here, whoever asks for it.
  void CountLoad() { ++loads_; }
  // Raises the event through `raise`, then reloads unless one of its listeners loaded.
  void ReloadAfter(const std::function<void()>& raise);

private:
  std::shared_ptr<IRequestStrategy> strategy_;
  std::function<void()> reload_;
  bool retryPending_ = false;
  std::uint64_t loads_ = 0;
  engine::Subscription onRequest_;
};

} // namespace services
