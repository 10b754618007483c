#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine::net {

// A small client for plain-http GETs that only need to know whether a server answered, such
// as the reachability probe: it reads the reply's status line and nothing more, so no body
// is ever kept (a request asking for one is refused). Sockets never block; the host name is
// looked up on a short-lived helper thread, whose result is picked up by the frame loop's
// poll, because the system's resolver may wait on the network. Each request ends by its
// timeout at the latest, counted on the steady clock from Get.
class PlainHttpClient final : public HttpClient {
public:
  // The most bytes of a reply read while looking for the end of its status line.
  static constexpr std::size_t MaxStatusLineBytes = 1024;

  PlainHttpClient();
  ~PlainHttpClient() override;

protected:
  void Begin(std::uint64_t id, const HttpRequest& request) override;
  void Update() override;

private:
  struct Transfer;
  // Advances one transfer as far as it can go without waiting; true when it ended.
  bool Advance(Transfer& transfer, std::chrono::steady_clock::time_point now);

  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
};

} // namespace engine::net
