#pragma once

// The names of things in order, for comparing a whole list at once.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace testsupport {

// The names of the objects under `transform`, in sibling order.
inline std::vector<std::string> ChildNames(const engine::Transform* transform) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < transform->ChildCount(); ++i)
    names.push_back(transform->GetChild(i)->Owner()->Name());
  return names;
}

// Name() of each item (points, actors, ...), in order.
template <class Items> std::vector<std::string> NamesOf(const Items& items) {
  std::vector<std::string> names;
  for (const auto& item : items)
    names.push_back(item.Name());
  return names;
}

} // namespace testsupport
