#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine::net {

// A small client for https GETs that only need to know whether a server answered, such as
// the reachability probe: it reads the reply's status line and nothing more, so no body is
// ever kept (a request asking for one is refused) and no redirect is followed. The server's
// certificate must chain to a trusted authority and name the address's host (TLS 1.2 at
// least); any failure there is a connection error. The system's hashed certificate folder
// is the trust store, looked up per certificate, so no bundle is parsed before a handshake
// needs it. Sockets never block; the host name is looked up on a short-lived helper thread,
// whose result is picked up by the frame loop's poll, because the system's resolver may
// wait on the network. Each request ends by its timeout at the latest, counted on the
// steady clock from Get.
class ProbeHttpsClient final : public HttpClient {
public:
  // The most bytes of a reply read while looking for the end of its status line.
  static constexpr std::size_t MaxStatusLineBytes = 1024;

  struct Options {
    // Trust only the authorities in this PEM file instead of the system's (for tests with
    // their own authority). Empty: the system's store.
    std::string trustedCaFile;
  };

  ProbeHttpsClient();
  explicit ProbeHttpsClient(Options options);
  ~ProbeHttpsClient() override;

protected:
  void Begin(std::uint64_t id, const HttpRequest& request) override;
  void Update() override;

private:
  struct Transfer;
  struct Tls;
  // Advances one transfer as far as it can go without waiting; true when it ended.
  bool Advance(Transfer& transfer, std::chrono::steady_clock::time_point now);

  Options options_;
  std::unique_ptr<Tls> tls_; // made at the first request that reaches a handshake
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
};

} // namespace engine::net
