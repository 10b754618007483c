#pragma once

#include "engine/core/Event.h"
#include "framework/ServiceLocator.h"

namespace services {

// Whether the internet can be reached, with an event on every change.
class INetworkMonitor : public framework::IService {
public:
  virtual bool ConnectedToInternet() const = 0;
  // Raised with the new state.
  virtual engine::Event<bool>& OnConnectionStatusChange() = 0;
};

} // namespace services
