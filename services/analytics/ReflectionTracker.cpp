/*
 * Sends analytics records by position: the first field's value is the name, whatever the field is
 * called. Each method checks the provider, then reads Fields(), then makes its backend call. With
 * an absent or unready provider the fields are not even built, and nothing is queued for later.
 */
#include "services/analytics/ReflectionTracker.h"

#include "engine/core/Log.h"

namespace services {

ReflectionTracker::ReflectionTracker(std::shared_ptr<ITrackingProvider> provider) : provider_(std::move(provider)) {}

void ReflectionTracker::LogEvent(const IEventData& e) {
  if (!provider_ || !provider_->IsReady()) return;
  auto fields = e.Fields();
  if (fields.empty() || fields.front().value.empty()) {
    engine::Log::Error("Analytics: an event record without an event name is not sent");
    return;
  }
  // Copied, not moved: the loop below sends this first field again as a parameter.
  auto event = provider_->NewEvent(fields.front().value);
  for (auto& field : fields) {
    if (!field.value.empty()) event->AddStringParam(std::string(field.name), std::move(field.value));
  }
  event->Track();
}

void ReflectionTracker::LogMachineLearningEvent(const IMachineLearningEventData& e) {
  if (!provider_ || !provider_->IsReady()) return;
  auto fields = e.Fields();
  if (fields.empty() || fields.front().value.empty()) {
    engine::Log::Error("Analytics: a milestone record without a name is not sent");
    return;
  }
  // Only the name goes out; further fields of the record are ignored.
  provider_->NewEvent(std::move(fields.front().value))->Track();
}

void ReflectionTracker::SetUserProperties(const IUserPropertyData& property) {
  if (!provider_ || !provider_->IsReady()) return;
  auto fields = property.Fields();
  // An empty value is let through; only the name must be non-empty.
  if (fields.size() < 2 || fields.front().value.empty()) {
    engine::Log::Error("Analytics: a user-property record needs a name and a value");
    return;
  }
  provider_->SetUserProperty(std::move(fields[0].value), std::move(fields[1].value));
}

} // namespace services
