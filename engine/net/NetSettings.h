#pragma once

#include <string>
#include <string_view>

namespace engine::net {

// Network settings of a run, each from its environment variable, else its key in the
// settings file of the data folder, else the shipped value.
//
// The reachability probe's address: an http or https address; anything else is refused with
// a warning and the shipped address is used. The shipped one is plain http: the probe only
// asks whether a server answers and trusts nothing in the reply, and a plain request needs
// neither libcurl nor TLS at start-up.
//
// The network mode: "online" (the real client) or "offline" (a client that never opens a
// socket and fails every request), for runs and tests that must stay off the network.
class NetSettings {
public:
  static constexpr std::string_view ProbeUrlVariable = "KELVRA_PROBE_URL";
  static constexpr std::string_view ProbeUrlSetting = "networkProbeUrl";
  static constexpr std::string_view DefaultProbeUrl = "http://connectivitycheck.gstatic.com/generate_204";
  static constexpr std::string_view ModeVariable = "KELVRA_NETWORK";
  static constexpr std::string_view ModeSetting = "network";

  static std::string ProbeUrl();
  // False for "offline" in any letter case; other texts than "online" are warned about.
  static bool Online();
  // An absolute http or https address without blanks or control characters.
  static bool IsAcceptedProbeUrl(std::string_view url);
  // Whether `url` starts with the plain http scheme, in any letter case.
  static bool IsHttpUrl(std::string_view url);
};

} // namespace engine::net
