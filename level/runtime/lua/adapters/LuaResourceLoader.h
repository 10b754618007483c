#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/runtime/lua/IModuleLoader.h"

namespace level::lua::adapters {

// Modules from the shipped text resources: `require "Levels/Common"` reads
// "Levels/Common.lua" under the resource root. A path that leaves the root is refused.
class LuaResourceLoader : public IModuleLoader {
public:
  // On success `filepath` becomes the resource's full name (with its extension).
  std::optional<std::vector<std::uint8_t>> Load(std::string& filepath) override;
};

} // namespace level::lua::adapters
