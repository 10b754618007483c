#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/net/HttpClient.h"

namespace engine::net {

// One scripted outcome. `latency` counts on the injectable clock from the request; the
// reply is handed out at the first poll at or after that (the next frame at the soonest).
struct ScriptedReply {
  HttpResponse response;
  std::chrono::milliseconds latency{0};

  static ScriptedReply Ok(long status = 200, std::string body = {});
  static ScriptedReply HttpError(long status);
  static ScriptedReply ConnectionFailure(std::string error = "scripted: no connection");
};

// A client that never opens a socket: requests are answered from a queue of scripted
// replies, in order, then by the default reply (a connection failure unless set), so an
// unscripted client behaves as offline. Every request is kept for inspection.
class ScriptedHttpClient final : public HttpClient {
public:
  ScriptedHttpClient() = default;
  ~ScriptedHttpClient() override;

  void Enqueue(ScriptedReply reply) { queue_.push_back(std::move(reply)); }
  void SetDefaultReply(ScriptedReply reply) { defaultReply_ = std::move(reply); }
  std::size_t QueuedCount() const { return queue_.size(); }

  const std::vector<HttpRequest>& Requests() const { return requests_; }

protected:
  void Begin(std::uint64_t id, const HttpRequest& request) override;
  void Update() override;

private:
  struct InFlight {
    std::uint64_t id;
    UtcTime due;
    HttpResponse response;
  };
  std::deque<ScriptedReply> queue_;
  ScriptedReply defaultReply_ = ScriptedReply::ConnectionFailure();
  std::vector<HttpRequest> requests_;
  std::vector<InFlight> inFlight_;
};

} // namespace engine::net
