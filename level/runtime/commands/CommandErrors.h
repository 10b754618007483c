#pragma once

#include <memory>
#include <stdexcept>

#include "engine/async/Task.h"

namespace level::commands {

// A composite's child list changed while a run walked it.
inline engine::InvalidOperationException CollectionModified() {
  return engine::InvalidOperationException("Collection was modified; enumeration operation may not execute.");
}

// A script can hand a composite a nil child: the run fails there instead of crashing.
template <class T> const std::shared_ptr<T>& RequireChild(const std::shared_ptr<T>& child) {
  if (!child) throw std::invalid_argument("Object reference not set to an instance of an object (null command)");
  return child;
}

} // namespace level::commands
