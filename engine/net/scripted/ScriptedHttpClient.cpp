#include "engine/net/scripted/ScriptedHttpClient.h"

#include <utility>

namespace engine::net {

ScriptedReply ScriptedReply::Ok(long status, std::string body) {
  ScriptedReply reply;
  reply.response.result = HttpResult::Success;
  reply.response.statusCode = status;
  reply.response.body = std::move(body);
  return reply;
}

ScriptedReply ScriptedReply::HttpError(long status) {
  ScriptedReply reply;
  reply.response.result = HttpResult::ProtocolError;
  reply.response.statusCode = status;
  reply.response.error = "HTTP " + std::to_string(status);
  return reply;
}

ScriptedReply ScriptedReply::ConnectionFailure(std::string error) {
  ScriptedReply reply;
  reply.response.result = HttpResult::ConnectionError;
  reply.response.error = std::move(error);
  return reply;
}

ScriptedHttpClient::~ScriptedHttpClient() { CancelAll(); }

void ScriptedHttpClient::Begin(std::uint64_t id, const HttpRequest& request) {
  requests_.push_back(request);
  ScriptedReply reply = defaultReply_;
  if (!queue_.empty()) {
    reply = std::move(queue_.front());
    queue_.pop_front();
  }
  if (!request.keepBody) reply.response.body.clear();
  inFlight_.push_back(
      {id, Clock::UtcNow() + std::chrono::duration_cast<Ticks>(reply.latency), std::move(reply.response)});
}

void ScriptedHttpClient::Update() {
  const UtcTime now = Clock::UtcNow();
  std::vector<InFlight> ready;
  std::vector<InFlight> waiting;
  for (auto& f : inFlight_)
    (f.due <= now ? ready : waiting).push_back(std::move(f));
  inFlight_ = std::move(waiting);
  // Requests started by the code these replies resume wait for the next poll.
  for (auto& f : ready)
    Finish(f.id, std::move(f.response));
}

} // namespace engine::net
