/*
 * Holds the one map from authored names to dialog classes, which must be filled before dialog data
 * is read because entries with an unknown name are skipped then.
 */
#include "framework/dialogs/ModalDialogData.h"

#include <functional>
#include <map>

namespace framework {
namespace {

// Built on first use, so it is ready whenever the first registration comes. The transparent
// std::less<> lets a string_view be looked up without making a string.
std::map<std::string, DialogType, std::less<>>& Registry() {
  static std::map<std::string, DialogType, std::less<>> registry;
  return registry;
}

} // namespace

// The pointer leads into the map. Adding other names leaves it valid, registering the same name
// again changes what it points to, and unregistering the name ends it.
const DialogType* DialogTypes::Find(std::string_view name) {
  auto& registry = Registry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : &it->second;
}

bool DialogTypes::Unregister(std::string_view name) {
  auto& registry = Registry();
  auto it = registry.find(name);
  if (it == registry.end()) return false;
  registry.erase(it);
  return true;
}

void DialogTypes::Add(std::string name, DialogType type) {
  Registry().insert_or_assign(std::move(name), std::move(type));
}

} // namespace framework
