#pragma once

#include <vector>

#include "engine/input/FingerEvent.h"

namespace engine {

// Events pushed by the caller (a test, or a window's event pump) come out at the next poll, in
// push order.
class QueuedInputSource final : public IInputSource {
public:
  void Push(const FingerEvent& event) { queue_.push_back(event); }
  void Poll(std::vector<FingerEvent>& out) override;
  std::size_t Pending() const { return queue_.size(); }

private:
  std::vector<FingerEvent> queue_;
};

} // namespace engine
