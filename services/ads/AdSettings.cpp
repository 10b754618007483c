/*
 * Chooses the mediation application key, taking the configured one if it is well formed and the
 * built-in one otherwise.
 */
#include "services/ads/AdSettings.h"

#include "engine/core/Log.h"
#include "engine/sdk/ads/SdkSetting.h"

namespace services {
namespace {
constexpr std::string_view kShippedAppKey = "c3e81a5f";
}

std::string_view AdSettings::ShippedAppKey() { return kShippedAppKey; }

bool AdSettings::IsValidAppKey(std::string_view key) {
  if (key.size() != 8) return false;
  for (char c : key) {
    // Upper case is refused, not converted: "A1B2C3D4" has the right length but fails at its first
    // character.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string AdSettings::MediationAppKey() {
  auto key = engine::sdk::ReadSdkSetting(AppKeyVariable, AppKeySetting);
  // An absent setting is the normal case and falls back without a warning.
  if (!key) return std::string(kShippedAppKey);
  if (!IsValidAppKey(*key)) {
    engine::Log::Warning("The mediation application key setting is not 8 lower-case hexadecimal characters; "
                         "the shipped key is used");
    return std::string(kShippedAppKey);
  }
  return *key;
}

} // namespace services
