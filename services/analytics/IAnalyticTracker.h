#pragma once

#include "services/analytics/AnalyticsRecord.h"

namespace services {

// Every analytics call of the game goes through this: callers fill a record and hand it over.
class IAnalyticTracker {
public:
  virtual ~IAnalyticTracker() = default;
  virtual void LogEvent(const IEventData& e) = 0;
  virtual void LogMachineLearningEvent(const IMachineLearningEventData& e) = 0;
  virtual void SetUserProperties(const IUserPropertyData& property) = 0;
};

} // namespace services
