#pragma once

#include <memory>
#include <string_view>

#include "engine/net/HttpClient.h"

namespace engine::net {

// The client the settings ask for, for requests to addresses like `url`: when online, the
// small status-only https client for probe addresses (so that libcurl is not loaded for
// them) and libcurl for the others; when offline, the scripted client without replies (every
// request fails as without a connection).
std::shared_ptr<HttpClient> CreateHttpClient(std::string_view url);

} // namespace engine::net
