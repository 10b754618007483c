#include "services/network/NetworkMonitor.h"

#include <cmath>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClientFactory.h"
#include "engine/net/NetSettings.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"

namespace services {

NetworkMonitor::NetworkMonitor() : probeUrl(engine::net::NetSettings::ProbeUrl()) {}

void NetworkMonitor::Register() {
  engine::RegisterComponent<NetworkMonitor>(std::string(TypeName), &NetworkMonitor::ReadFields);
}

void NetworkMonitor::ReadFields(NetworkMonitor& component, engine::ComponentFields& fields) {
  float interval = component.checkInterval;
  if (fields.Read("checkInterval", interval)) {
    if (std::isfinite(interval) && interval >= 0) {
      component.checkInterval = interval;
    } else {
      fields.Warn("\"checkInterval\" must be 0 or more seconds; 60 is kept");
    }
  }
}

void NetworkMonitor::StartMonitorInternet() {
  StopMonitorInternet();
  if (!Owner()->ActiveInHierarchy() || IsPendingDestroy()) {
    engine::Log::Warning("NetworkMonitor: monitoring cannot start while its object is inactive");
    return;
  }
  if (!client_) client_ = engine::net::CreateHttpClient(probeUrl);
  monitorRoutine_ = routines_.Start(MonitorInternet());
}

void NetworkMonitor::StopMonitorInternet() {
  if (monitorRoutine_.IsValid()) routines_.Stop(monitorRoutine_);
  monitorRoutine_ = {};
}

bool NetworkMonitor::IsMonitoring() { return monitorRoutine_.IsValid() && !monitorRoutine_.IsDone(); }

void NetworkMonitor::OnDisable() {
  // Only deactivating the object ends the routines, as for every component's routines;
  // switching the component itself off does not.
  if (!Owner()->ActiveInHierarchy() || Owner()->IsPendingDestroyInHierarchy() || IsPendingDestroy()) {
    StopMonitorInternet();
  }
}

void NetworkMonitor::OnDestroy() { StopMonitorInternet(); }

engine::Task<void> NetworkMonitor::MonitorInternet() {
  while (true) {
    // The probe: at the end of this frame, one GET; an error of any kind is disconnected.
    auto endOfFrame = engine::EndOfFrame();
    co_await endOfFrame;
    engine::net::HttpRequest request;
    request.url = probeUrl;
    request.timeout = probeTimeout;
    auto client = client_;
    engine::net::HttpResponse response;
    if (client) {
      auto get = client->Get(std::move(request));
      response = co_await get;
    }
    // An object switched off while its component was already disabled gets no OnDisable.
    if (!Owner()->ActiveInHierarchy()) co_return;
    if (response.IsError()) {
      if (connected) SetConnected(false);
    } else {
      if (!connected) SetConnected(true);
    }

    // A bad editor value must not turn the loop into a failure.
    const float seconds = std::isfinite(checkInterval) && checkInterval >= 0 ? checkInterval : DefaultCheckInterval;
    auto wait = engine::Delay(static_cast<double>(seconds) * 1000.0);
    co_await wait;
  }
}

void NetworkMonitor::SetConnected(bool value) {
  if (value == connected) return;
  connected = value;
  engine::Log::Info(std::string("Connection Status Changed: ") + (value ? "True" : "False"));
  onConnectionStatusChange_.Invoke(value);
}

} // namespace services
