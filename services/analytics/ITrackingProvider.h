#pragma once

#include <memory>
#include <string>

namespace services {

// One event being built: parameters in the order added, then Track sends it.
class IEvent {
public:
  virtual ~IEvent() = default;
  virtual IEvent& AddStringParam(std::string name, std::string value) = 0;
  virtual void Track() = 0;
};

// The analytics backend the tracker sends through.
class ITrackingProvider {
public:
  virtual ~ITrackingProvider() = default;
  virtual bool IsReady() const = 0;
  virtual ITrackingProvider& SetUserProperty(std::string id, std::string value) = 0;
  virtual std::unique_ptr<IEvent> NewEvent(std::string id) = 0;
};

} // namespace services
