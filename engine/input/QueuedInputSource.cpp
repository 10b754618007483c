/*
 * Appends all queued events to the caller's list, then empties the queue.
 */
#include "engine/input/QueuedInputSource.h"

namespace engine {

void QueuedInputSource::Poll(std::vector<FingerEvent>& out) {
  out.insert(out.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

} // namespace engine
