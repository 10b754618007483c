#pragma once

#include <memory>
#include <string>

#include "engine/sdk/analytics/AnalyticsSdk.h"
#include "services/analytics/ITrackingProvider.h"

namespace services {

// One analytics-SDK event: the name and its text parameters in the order added.
class FirebaseEvent final : public IEvent {
public:
  FirebaseEvent(std::shared_ptr<engine::sdk::IAnalyticsSdk> sdk, std::string name);

  IEvent& AddStringParam(std::string name, std::string value) override;
  // Logs one SDK event with every parameter.
  void Track() override;

  const std::string& Name() const { return name_; }
  const engine::sdk::IAnalyticsSdk::Parameters& Parameters() const { return parameters_; }

private:
  std::shared_ptr<engine::sdk::IAnalyticsSdk> sdk_;
  std::string name_;
  engine::sdk::IAnalyticsSdk::Parameters parameters_;
};

// The tracking backend over the analytics SDK; ready from its construction.
class FirebaseTrackingProvider final : public ITrackingProvider {
public:
  explicit FirebaseTrackingProvider(std::shared_ptr<engine::sdk::IAnalyticsSdk> sdk);

  bool IsReady() const override { return isReady_; }
  ITrackingProvider& SetUserProperty(std::string id, std::string value) override;
  std::unique_ptr<IEvent> NewEvent(std::string id) override;

private:
  std::shared_ptr<engine::sdk::IAnalyticsSdk> sdk_;
  bool isReady_ = true;
};

} // namespace services
