#pragma once

#include <memory>

#include "engine/net/HttpClient.h"

namespace engine::net {

// The client the settings ask for: libcurl when online, the scripted client without
// replies (every request fails as without a connection) when offline.
std::shared_ptr<HttpClient> CreateHttpClient();

} // namespace engine::net
