#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/async/Task.h"

namespace engine::net {

// How a request ended. Any outcome but Success counts as an error.
enum class HttpResult {
  Success,         // a reply came, with a status below 400
  ConnectionError, // no reply: no route, refused, timed out, TLS or certificate failure
  ProtocolError,   // a reply that is an error: HTTP status 400 and up, bad redirect, oversized body
};

std::string_view HttpResultName(HttpResult result);

struct HttpRequest {
  std::string url;
  std::chrono::milliseconds timeout{10'000};
  // The body is dropped as it arrives unless asked for; a kept body is cut off (as a
  // protocol error) past `maxBodyBytes`.
  bool keepBody = false;
  std::size_t maxBodyBytes = 1 << 20;
};

struct HttpResponse {
  HttpResult result = HttpResult::ConnectionError;
  long statusCode = 0; // 0 when no reply came
  std::string error;   // empty on success
  std::string body;    // only with keepBody

  bool IsError() const { return result != HttpResult::Success; }
};

// HTTP GET polled by the frame loop. A request never ends inside Get: its task ends at a
// later frame's scheduler step, when the backend's poll sees it finished. The client
// polls itself once per frame while requests are pending, so callers only await. Needs a
// running engine (frame scheduler); without one, Get answers a connection error at once.
// Destroying the client ends its pending requests as cancelled. Main thread only.
class HttpClient {
public:
  virtual ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  Task<HttpResponse> Get(HttpRequest request);

  std::size_t PendingCount() const { return core_->pending.size(); }

  // One poll of the backend; the frame loop calls it, tests and drivers may too.
  void Poll();

protected:
  HttpClient();

  // Starts request `id`; must not finish it (Finish) before the next Update.
  virtual void Begin(std::uint64_t id, const HttpRequest& request) = 0;
  // Advances the backend and calls Finish for every request that ended.
  virtual void Update() = 0;

  // Ends request `id` with `response`; unknown ids are ignored. May be called during Update.
  void Finish(std::uint64_t id, HttpResponse response);
  // Cancels every pending request (derived destructors call it before freeing handles).
  void CancelAll();

private:
  struct Core {
    HttpClient* owner = nullptr;
    std::map<std::uint64_t, TaskCompletionSource<HttpResponse>> pending;
    std::uint64_t nextId = 1;
    bool pumping = false;
  };
  static Task<void> Pump(std::weak_ptr<Core> core);
  void EnsurePump();

  std::shared_ptr<Core> core_;
};

} // namespace engine::net
