/*
 * Turns property names into small integer ids and looks up numbers and colours by them, with a
 * fallback for values not set.
 */
#include "engine/render/Material.h"

#include <string>
#include <unordered_map>

namespace engine {

int ShaderProperties::PropertyToId(std::string_view name) {
  static std::unordered_map<std::string, int> ids;
  auto it = ids.find(std::string(name));
  if (it != ids.end()) return it->second;
  // Nothing is ever erased, so size plus one is always unused. Ids start at 1 in order of first
  // request, so they can differ between runs.
  const int id = static_cast<int>(ids.size()) + 1;
  ids.emplace(std::string(name), id);
  return id;
}

float ShaderProperties::GetFloat(int id, float fallback) const {
  auto it = numbers_.find(id);
  return it == numbers_.end() ? fallback : it->second;
}

int ShaderProperties::GetInt(int id, int fallback) const {
  auto it = numbers_.find(id);
  return it == numbers_.end() ? fallback : math::ToIntClamped(it->second);
}

Color ShaderProperties::GetColor(int id, Color fallback) const {
  auto it = colors_.find(id);
  return it == colors_.end() ? fallback : it->second;
}

void ShaderProperties::Clear() {
  numbers_.clear();
  colors_.clear();
}

} // namespace engine
