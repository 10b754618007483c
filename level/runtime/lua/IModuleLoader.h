#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace level::lua {

// A source of module texts for `require`.
class IModuleLoader {
public:
  virtual ~IModuleLoader() = default;

  // The bytes of the module that `filepath` names, or nothing when this loader has no
  // such module (`filepath` is then left as it was). On success `filepath` may be
  // rewritten to the name that was found.
  virtual std::optional<std::vector<std::uint8_t>> Load(std::string& filepath) = 0;
};

} // namespace level::lua
