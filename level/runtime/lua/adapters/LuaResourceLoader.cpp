#include "level/runtime/lua/adapters/LuaResourceLoader.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace level::lua::adapters {

std::optional<std::vector<std::uint8_t>> LuaResourceLoader::Load(std::string& filepath) {
  // Resources refuses (and logs) empty, absolute and ".." paths and links out of the root.
  std::optional<std::string> located = engine::Resources::Locate(filepath);
  std::optional<std::vector<std::uint8_t>> bytes;
  if (located) bytes = engine::Resources::LoadBytes(*located);
  if (!bytes) {
    engine::Log::Info("\n\tno such resource '" + filepath + "'");
    return std::nullopt;
  }
  filepath = *located;
  return bytes;
}

} // namespace level::lua::adapters
