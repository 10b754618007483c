#pragma once

#include <memory>

#include "services/analytics/IAnalyticTracker.h"
#include "services/analytics/ITrackingProvider.h"

namespace services {

// Turns any record into one backend call from its fields: the first field names the event
// (or property), every non-empty field becomes a text parameter, in declaration order.
// While the provider is not ready, calls are dropped.
class ReflectionTracker final : public IAnalyticTracker {
public:
  explicit ReflectionTracker(std::shared_ptr<ITrackingProvider> provider);

  void LogEvent(const IEventData& e) override;
  void LogMachineLearningEvent(const IMachineLearningEventData& e) override;
  void SetUserProperties(const IUserPropertyData& property) override;

private:
  std::shared_ptr<ITrackingProvider> provider_;
};

} // namespace services
