#pragma once

#include <string>

#include "engine/sdk/remoteconfig/RemoteConfigSdk.h"
#include "services/remoteconfig/IConfigValue.h"

namespace services {

// A copy of the SDK's value of one key, taken when it was asked for. A remote text that
// does not read as the asked type falls back to the key's default, with a warning; numbers
// outside the 32-bit ranges are held at the nearest end.
class FirebaseConfigValue final : public IConfigValue {
public:
  FirebaseConfigValue(std::string key, engine::sdk::ConfigValue value);

  float Float() const override;
  int Int() const override;
  std::string String() const override;
  bool Boolean() const override;

  const engine::sdk::ConfigValue& Value() const { return value_; }

private:
  template <class T, class Convert> T Read(Convert convert, const char* typeName, T fallback) const;

  std::string key_;
  engine::sdk::ConfigValue value_;
};

} // namespace services
