/*
 * Binds libcurl's functions at run time into one table, which Curl hands out. The outcome is fixed
 * at the first call, so a failed load is not tried again.
 */
#include "engine/net/curl/CurlLibrary.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace engine::net {

namespace {

std::optional<CurlApi> Load() {
  std::string error;
  const SharedLibrary* library = SharedLibrary::Load("libcurl.so.4", error);
  CurlApi api;
  bool bound = library != nullptr;
// The && stops binding at the first missing function, so the error keeps that one's text.
#define KELVRA_CURL_BIND(name) bound = bound && library->Bind(#name, api.name, error);
  KELVRA_CURL_FUNCTIONS(KELVRA_CURL_BIND)
#undef KELVRA_CURL_BIND
  if (!bound) {
    Log::Error("No HTTP this run: " + error);
    return std::nullopt;
  }
  // Once per process; libcurl's global state stays until exit.
  if (api.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Log::Error("No HTTP this run: libcurl could not be initialised");
    return std::nullopt;
  }
  return api;
}

} // namespace

const CurlApi* Curl() {
  // The language runs this initialisation once, even with several threads calling.
  static const std::optional<CurlApi> api = Load();
  return api ? &*api : nullptr;
}

} // namespace engine::net
