/*
 * Keeps the table of pending requests and the per-frame pump, while a derived class does the
 * transport through Begin and Update. Get files a completion under a new id, starts the request
 * and makes sure a pump runs; the pump calls Poll each frame until the table is empty, and Finish
 * hands the reply to the awaiting task. Client and pump share only the Core.
 */
#include "engine/net/HttpClient.h"

#include "engine/async/Awaitables.h"
#include "engine/async/FrameScheduler.h"
#include "engine/core/Log.h"

namespace engine::net {

std::string_view HttpResultName(HttpResult result) {
  switch (result) {
  case HttpResult::Success: return "Success";
  case HttpResult::ConnectionError: return "ConnectionError";
  case HttpResult::ProtocolError: return "ProtocolError";
  }
  return "Unknown";
}

HttpClient::HttpClient() : core_(std::make_shared<Core>()) { core_->owner = this; }

HttpClient::~HttpClient() {
  // Cleared before the cancellations, so a pump that resumes later sees no owner and stops.
  core_->owner = nullptr;
  CancelAll();
}

Task<HttpResponse> HttpClient::Get(HttpRequest request) {
  if (!FrameScheduler::TryCurrent()) {
    Log::Error("HTTP GET needs a running frame loop; the request was not sent");
    HttpResponse response;
    response.error = "no frame loop";
    return Task<HttpResponse>::FromResult(std::move(response));
  }
  const std::uint64_t id = core_->nextId++;
  TaskCompletionSource<HttpResponse> completion;
  auto task = completion.GetTask();
  // Filed before Begin, so the id is known to Finish as soon as the backend has it.
  core_->pending.emplace(id, std::move(completion));
  Begin(id, request);
  EnsurePump();
  return task;
}

void HttpClient::Poll() {
  if (!core_->pending.empty()) Update();
}

void HttpClient::Finish(std::uint64_t id, HttpResponse response) {
  auto it = core_->pending.find(id);
  if (it == core_->pending.end()) return;
  // Out of the table before the awaiting code runs: it may start the next request.
  auto completion = std::move(it->second);
  core_->pending.erase(it);
  completion.TrySetResult(std::move(response));
}

void HttpClient::CancelAll() {
  // Moved out first, as resumed code may touch the table during the loop.
  auto pending = std::move(core_->pending);
  core_->pending.clear();
  for (auto& [id, completion] : pending)
    completion.TrySetCanceled();
}

void HttpClient::EnsurePump() {
  if (core_->pumping) return;
  core_->pumping = true;
  Pump(core_).Forget();
}

// Takes a weak pointer, so a pump waiting for its frame does not keep the Core alive.
Task<void> HttpClient::Pump(std::weak_ptr<Core> weak) {
  // Clears the flag however the pump ends, an engine shutdown included.
  struct Stopped {
    std::weak_ptr<Core> core;
    ~Stopped() {
      if (auto c = core.lock()) c->pumping = false;
    }
  } stopped{weak};
  while (true) {
    auto next = NextFrame();
    co_await next;
    auto core = weak.lock();
    if (!core || !core->owner || core->pending.empty()) co_return;
    core->owner->Poll();
  }
}

} // namespace engine::net
