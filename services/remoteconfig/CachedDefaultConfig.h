#pragma once

#include "services/remoteconfig/IDefaultConfig.h"

namespace services {

// Defaults kept in the engine's key-value preferences: each setter writes its value there
// at once (a bool as the int 1 or 0) and lists the key under its type; Export reads them
// back. Writing the preferences to disk is left to whoever saves them.
class CachedDefaultConfig final : public IDefaultConfig {
public:
  const std::vector<std::string>& IntIds() const override { return intIds_; }
  const std::vector<std::string>& FloatIds() const override { return floatIds_; }
  const std::vector<std::string>& StringIds() const override { return stringIds_; }
  const std::vector<std::string>& BoolIds() const override { return boolIds_; }

  CachedDefaultConfig& SetInt(std::string_view id, int value) override;
  CachedDefaultConfig& SetFloat(std::string_view id, float value) override;
  CachedDefaultConfig& SetString(std::string_view id, std::string_view value) override;
  CachedDefaultConfig& SetBool(std::string_view id, bool value) override;

  // Ints, then floats, texts and bools, each list in order; a missing preference reads 0,
  // 0, the empty text or false.
  std::map<std::string, DefaultValue> Export() const override;

private:
  std::vector<std::string> intIds_;
  std::vector<std::string> floatIds_;
  std::vector<std::string> stringIds_;
  std::vector<std::string> boolIds_;
};

} // namespace services
