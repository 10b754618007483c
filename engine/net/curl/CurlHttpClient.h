#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine::net {

struct CurlOptions {
  // Schemes allowed for the request and for every redirect (libcurl's list form).
  std::string allowedProtocols = "https";
  long maxRedirects = 5;
  std::chrono::milliseconds connectTimeout{5'000};
  std::string userAgent = "kelvra/0.1";
};

// The real client: libcurl's multi interface, advanced without blocking once per frame.
// libcurl is loaded at the first request, not when the client is made.
// Certificates are always checked (peer and host name), redirects stay on the allowed
// schemes, and each request has a total time limit.
class CurlHttpClient final : public HttpClient {
public:
  explicit CurlHttpClient(CurlOptions options = {});
  ~CurlHttpClient() override;

protected:
  void Begin(std::uint64_t id, const HttpRequest& request) override;
  void Update() override;

private:
  struct Transfer;
  // Loads libcurl and makes the multi handle on the first request; false when that failed.
  bool Ready();
  void Release(void* easy);

  CurlOptions options_;
  void* multi_ = nullptr; // CURLM*
  bool triedToStart_ = false;
  std::map<void*, std::unique_ptr<Transfer>> transfers_;
  // Requests that could not be started; they end at the next Update.
  std::map<std::uint64_t, HttpResponse> failedAtStart_;
};

} // namespace engine::net
