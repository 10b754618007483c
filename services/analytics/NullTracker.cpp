/*
 * Makes a shared NullTracker on the first call and returns that same one afterwards.
 */
#include "services/analytics/NullTracker.h"

namespace services {

const std::shared_ptr<NullTracker>& NullTracker::Instance() {
  static const auto instance = std::make_shared<NullTracker>();
  return instance;
}

} // namespace services
