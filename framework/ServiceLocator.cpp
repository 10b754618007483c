/*
 * Holds the one table of services, keyed by interface type and built on first use.
 */
#include "framework/ServiceLocator.h"

namespace framework {

std::unordered_map<std::type_index, std::shared_ptr<void>>& ServiceLocator::Services() {
  static std::unordered_map<std::type_index, std::shared_ptr<void>> services;
  return services;
}

void ServiceLocator::Clear() { Services().clear(); }

} // namespace framework
