#pragma once

#include <string>
#include <string_view>

namespace services {

// The settings of the ad services.
class AdSettings {
public:
  // The mediation application key: KELVRA_ADS_APP_KEY, else "adsAppKey" in the settings file
  // of the data folder, else the key the build ships. It must be 8 lower-case hexadecimal
  // characters; another value is refused with a warning (that never shows it) and the shipped
  // key is used. The key is never logged.
  static constexpr std::string_view AppKeyVariable = "KELVRA_ADS_APP_KEY";
  static constexpr std::string_view AppKeySetting = "adsAppKey";
  static std::string MediationAppKey();
  static std::string_view ShippedAppKey();
  static bool IsValidAppKey(std::string_view key);
};

} // namespace services
