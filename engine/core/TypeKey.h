#pragma once

namespace engine {

// A key per type, fixed for the run and free to compare: the address of a variable
// made once per type.
using TypeKey = const void*;

template <class T> struct TypeKeyTag { static constexpr char tag = 0; };

template <class T> constexpr TypeKey TypeKeyOf() { return &TypeKeyTag<T>::tag; }

} // namespace engine
