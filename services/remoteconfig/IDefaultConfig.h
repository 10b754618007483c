#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

using DefaultValue = std::variant<int, float, std::string, bool>;

// The game's remote-configuration defaults, by type. The setters return the config so
// that the defaults are given in one chain.
class IDefaultConfig {
public:
  virtual ~IDefaultConfig() = default;

  // The keys of each type, in the order they were set.
  virtual const std::vector<std::string>& IntIds() const = 0;
  virtual const std::vector<std::string>& FloatIds() const = 0;
  virtual const std::vector<std::string>& StringIds() const = 0;
  virtual const std::vector<std::string>& BoolIds() const = 0;

  virtual IDefaultConfig& SetInt(std::string_view id, int value) = 0;
  virtual IDefaultConfig& SetFloat(std::string_view id, float value) = 0;
  virtual IDefaultConfig& SetString(std::string_view id, std::string_view value) = 0;
  virtual IDefaultConfig& SetBool(std::string_view id, bool value) = 0;

  virtual std::map<std::string, DefaultValue> Export() const = 0;
};

} // namespace services
