/*
 * Stores component factories in a map sorted by name and hands them out by pointer. Register adds
 * or replaces an entry, Find looks one up, and Unregister drops it.
 */
#include "engine/templates/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Register(std::string name, Factory factory) {
  // Calling an empty std::function throws, so it is refused here and not when a template first
  // needs it.
  if (!factory) {
    Log::Error("ComponentRegistry: no factory given for '" + name + "'");
    return;
  }
  auto it = factories_.find(name);
  if (it != factories_.end()) {
    Log::Warning("ComponentRegistry: '" + name + "' was registered before; the new registration replaces it");
    it->second = std::move(factory);
    return;
  }
  factories_.emplace(std::move(name), std::move(factory));
}

bool ComponentRegistry::Unregister(std::string_view name) {
  auto it = factories_.find(name);
  if (it == factories_.end()) return false;
  factories_.erase(it);
  return true;
}

// The pointer stays valid while other names are added, but dies when its own name is unregistered.
// After a replacement it leads to the new factory.
const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  out.reserve(factories_.size());
  for (const auto& [name, factory] : factories_)
    out.push_back(name);
  return out;
}

} // namespace engine
