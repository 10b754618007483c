/*
 * Picks a client by network mode first and by address second: offline mode overrides any address,
 * and online, any address that passes the probe check gets the probe client. Each call makes a new
 * client.
 */
#include "engine/net/HttpClientFactory.h"

#include "engine/core/Log.h"
#include "engine/net/NetSettings.h"
#include "engine/net/curl/CurlHttpClient.h"
#include "engine/net/probe/ProbeHttpsClient.h"
#include "engine/net/scripted/ScriptedHttpClient.h"

namespace engine::net {

std::shared_ptr<HttpClient> CreateHttpClient(std::string_view url) {
  if (NetSettings::Online()) {
    if (NetSettings::IsAcceptedProbeUrl(url)) return std::make_shared<ProbeHttpsClient>();
    return std::make_shared<CurlHttpClient>();
  }
  Log::Info("Network mode offline: no request leaves the machine");
  return std::make_shared<ScriptedHttpClient>();
}

} // namespace engine::net
