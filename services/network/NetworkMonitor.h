#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/async/RoutineRunner.h"
#include "engine/core/Component.h"
#include "engine/net/HttpClient.h"
#include "services/network/INetworkMonitor.h"

namespace engine {
class ComponentFields;
}

namespace services {

// Probes a web address (a setting, see engine::net::NetSettings) with a GET every
// `checkInterval` seconds of game time and keeps whether the last probe got through. The
// first probe goes out at the end of the frame in which monitoring starts. Any reply
// without an error counts as connected. Monitoring ends when the object is deactivated or
// destroyed. Without a client given, the one the network settings ask for is made at the
// first start (engine::net::CreateHttpClient), for the probe address of that moment.
class NetworkMonitor : public engine::Component, public INetworkMonitor {
public:
  static constexpr std::string_view TypeName = "NetworkMonitor";
  static constexpr float DefaultCheckInterval = 60.0f;

  float checkInterval = DefaultCheckInterval;
  std::string probeUrl;
  std::chrono::milliseconds probeTimeout{10'000};

  NetworkMonitor();

  bool ConnectedToInternet() const override { return connected; }
  engine::Event<bool>& OnConnectionStatusChange() override { return onConnectionStatusChange_; }

  // Stops a running monitoring loop and starts a new one.
  void StartMonitorInternet();
  void StopMonitorInternet();
  bool IsMonitoring();

  void SetHttpClient(std::shared_ptr<engine::net::HttpClient> client) { client_ = std::move(client); }
  const std::shared_ptr<engine::net::HttpClient>& Client() const { return client_; }

  // Registers the component with the template registry under TypeName (field
  // "checkInterval").
  static void Register();
  static void ReadFields(NetworkMonitor& component, engine::ComponentFields& fields);

protected:
  void OnDisable() override;
  void OnDestroy() override;

private:
  // One frame for the loop and its probes, so that stopping the routine stops both.
  engine::Task<void> MonitorInternet();
  void SetConnected(bool value);

  bool connected = false;
  engine::Event<bool> onConnectionStatusChange_;
  std::shared_ptr<engine::net::HttpClient> client_;
  engine::RoutineRunner routines_;
  engine::Task<void> monitorRoutine_;
};

} // namespace services
