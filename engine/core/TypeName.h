/*
 * Builds display names for types at run time: the general case demangles the typeid name, while
 * specializations give common types a fixed short text instead. Single names and lists go through
 * the same trait, so one specialization changes both.
 */
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

namespace engine {

// Readable type names for log and error texts (typeid names are mangled).
std::string Demangle(const char* mangled);

template <class T> struct TypeNameOf {
  static std::string Get() { return Demangle(typeid(T).name()); }
};

#define ENGINE_SIMPLE_TYPE_NAME(T, text)                                                                               \
  template <> struct TypeNameOf<T> {                                                                                   \
    static std::string Get() { return text; }                                                                          \
  };

ENGINE_SIMPLE_TYPE_NAME(bool, "bool")
ENGINE_SIMPLE_TYPE_NAME(int, "int")
ENGINE_SIMPLE_TYPE_NAME(unsigned, "uint")
ENGINE_SIMPLE_TYPE_NAME(std::int64_t, "long")
ENGINE_SIMPLE_TYPE_NAME(float, "float")
ENGINE_SIMPLE_TYPE_NAME(double, "double")
ENGINE_SIMPLE_TYPE_NAME(std::string, "string")
#undef ENGINE_SIMPLE_TYPE_NAME

template <class T> std::string TypeName() { return TypeNameOf<T>::Get(); }

// "A, B, C" for a parameter pack.
template <class... Ts> std::string TypeNameList() {
  // The separator is added only once out holds text, so <int, float> gives "int, float" and an
  // empty pack gives an empty string.
  std::string out;
  ((out += (out.empty() ? "" : ", ") + TypeName<Ts>()), ...);
  return out;
}

} // namespace engine
