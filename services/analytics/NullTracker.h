/*
 * A tracker that drops records without even calling Fields(), so code holding one can log without
 * a null check.
 */
#pragma once

#include <memory>

#include "services/analytics/IAnalyticTracker.h"

namespace services {

// Accepts every record and sends nothing.
class NullTracker final : public IAnalyticTracker {
public:
  static const std::shared_ptr<NullTracker>& Instance();

  void LogEvent(const IEventData&) override {}
  void LogMachineLearningEvent(const IMachineLearningEventData&) override {}
  void SetUserProperties(const IUserPropertyData&) override {}
};

} // namespace services
