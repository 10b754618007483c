/*
 * Adapts the tracking interface to the analytics SDK: user properties go to it at once, while an
 * event gathers its parameters and reaches it only on Track.
 */
#include "services/analytics/FirebaseTrackingProvider.h"

namespace services {

FirebaseEvent::FirebaseEvent(std::shared_ptr<engine::sdk::IAnalyticsSdk> sdk, std::string name)
    : sdk_(std::move(sdk)), name_(std::move(name)) {}

// Returns the event itself so calls can be chained; a repeated name is appended, not replaced.
IEvent& FirebaseEvent::AddStringParam(std::string name, std::string value) {
  parameters_.emplace_back(std::move(name), std::move(value));
  return *this;
}

// The parameters are kept, so a second call logs the same event again.
void FirebaseEvent::Track() { sdk_->LogEvent(name_, parameters_); }

FirebaseTrackingProvider::FirebaseTrackingProvider(std::shared_ptr<engine::sdk::IAnalyticsSdk> sdk)
    : sdk_(std::move(sdk)) {}

ITrackingProvider& FirebaseTrackingProvider::SetUserProperty(std::string id, std::string value) {
  sdk_->SetUserProperty(id, value);
  return *this;
}

std::unique_ptr<IEvent> FirebaseTrackingProvider::NewEvent(std::string id) {
  return std::make_unique<FirebaseEvent>(sdk_, std::move(id));
}

} // namespace services
