#pragma once

#include <string>
#include <string_view>

namespace engine::net {

// Network settings of a run, each from its environment variable, else its key in the
// settings file of the data folder, else the shipped value.
//
// The reachability probe's address: only https addresses are taken; anything else is
// refused with a warning and the shipped address is used.
//
// The network mode: "online" (the real client) or "offline" (a client that never opens a
// socket and fails every request), for runs and tests that must stay off the network.
class NetSettings {
public:
  static constexpr std::string_view ProbeUrlVariable = "KELVRA_PROBE_URL";
  static constexpr std::string_view ProbeUrlSetting = "networkProbeUrl";
  static constexpr std::string_view DefaultProbeUrl = "https://www.gstatic.com/generate_204";
  static constexpr std::string_view ModeVariable = "KELVRA_NETWORK";
  static constexpr std::string_view ModeSetting = "network";

  static std::string ProbeUrl();
  // False for "offline" in any letter case; other texts than "online" are warned about.
  static bool Online();
  // An absolute https address without blanks or control characters.
  static bool IsAcceptedProbeUrl(std::string_view url);
};

} // namespace engine::net
