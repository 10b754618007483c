/*
 * Reads the probe address and the network mode anew at each call, without caching. A bad value
 * never stops the run: an unusable address falls back to the shipped one and an unknown mode
 * counts as online.
 */
#include "engine/net/NetSettings.h"

#include "engine/core/Log.h"
#include "engine/sdk/ads/SdkSetting.h"

namespace engine::net {

namespace {
std::string Checked(std::string url, std::string_view from) {
  if (NetSettings::IsAcceptedProbeUrl(url)) return url;
  Log::Warning("The network probe address from " + std::string(from) +
               " is not an https address; the shipped address is used");
  return std::string(NetSettings::DefaultProbeUrl);
}
} // namespace

bool NetSettings::IsAcceptedProbeUrl(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  // The bare scheme has 8 characters, so accepted lengths run from 9 to 2048.
  if (url.size() <= scheme.size() || url.size() > 2048) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != scheme[i]) return false;
  }
  // Read as unsigned, so that bytes above 0x7f pass; as negative signed values they would compare
  // below the blank and be refused.
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  return true;
}

std::string NetSettings::ProbeUrl() {
  if (auto url = sdk::ReadSdkSetting(ProbeUrlVariable, ProbeUrlSetting))
    return Checked(std::move(*url), "the settings");
  return std::string(DefaultProbeUrl);
}

bool NetSettings::Online() {
  auto mode = sdk::ReadSdkSetting(ModeVariable, ModeSetting);
  if (!mode) return true;
  std::string lower;
  for (char c : *mode)
    lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (lower == "offline") return false;
  if (lower != "online") Log::Warning("The network mode setting names no mode (online, offline); online is used");
  return true;
}

} // namespace engine::net
