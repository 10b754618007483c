#pragma once

#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Object.h"
#include "framework/state/TypeNames.h"

namespace framework {

// Checks at run time that a self-typed base (Base<T>) was given its own class as T.
class CRTPChecker {
public:
  template <class T> static void Check(const engine::Object& instance) {
    if (dynamic_cast<const T*>(&instance) != nullptr) return;
    throw std::logic_error("Type " + ShortTypeName(typeid(instance)) + " must recur itself but recurred " +
                           ShortTypeName(typeid(T)));
  }
};

} // namespace framework
