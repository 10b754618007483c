#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/script/LuaCall.h"
#include "engine/script/LuaClassInfo.h"

namespace engine::script {

// Values for a method's trailing parameters, so that scripts may leave them out:
//   .Method("PlayAnim", &Factory::PlayAnim, Defaults(0, 0, 0))
template <class... D> struct Defaults {
  Defaults(D... values) : values(std::move(values)...) {}
  std::tuple<D...> values;
};
template <class... D> Defaults(D...) -> Defaults<D...>;

// Describes a C++ class to scripts. Objects are always held by shared_ptr. Scripts call
// methods with a colon (obj:Add(x)); a class inherits its base's methods through the
// metatable chain, and an object always shows its dynamic class, so a method that
// returns the base type still leads to the derived class's methods.
//
//   engine::script::Class<Sequence>("Sequence").Base<BaseCommand>().Method("Add", &Sequence::Add);
//
// Methods of one name are told apart by their number of arguments; a method of a derived
// class hides the base's methods of the same name, as in C++. Bind a class before any
// state pushes one of its objects: a state builds its metatables on first use.
// Supported parameter types: bool, integers (a Lua number must be integral and in range),
// float and double, std::string, std::string_view, std::optional<std::string> (nil is
// absent; for std::string, nil is the empty text), std::shared_ptr<U> of a bound class
// (nil is null), std::function<void()> (from a Lua function) and Value.
template <class T> class Class {
public:
  explicit Class(std::string name)
      : info_(&detail::DeclareClass(typeid(T), std::move(name), std::is_polymorphic_v<T>, &Identity)) {}

  template <class B> Class& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "not a base class");
    void* (*fromBase)(void*) = nullptr;
    if constexpr (std::is_polymorphic_v<B>) fromBase = &FromBase<B>;
    detail::SetBase(*info_, typeid(B), &ToBase<B>, fromBase);
    return *this;
  }

  // `fn` is a member function of T (or of a base of T), or a function or lambda whose
  // first parameter is T& or std::shared_ptr<T>.
  template <class F, class... D> Class& Method(std::string name, F fn, Defaults<D...> defaults = Defaults<D...>()) {
    using B = detail::Binding<T, F, sizeof...(D)>;
    auto values = std::apply([](auto&&... v) { return typename B::DefaultValues(std::forward<decltype(v)>(v)...); },
                             std::move(defaults.values));
    detail::Overload overload;
    overload.minArgs = static_cast<int>(B::kRequired);
    overload.maxArgs = static_cast<int>(B::kArity);
    overload.invoke = &B::Invoke;
    overload.binding = std::make_shared<const B>(std::move(fn), std::move(values));
    detail::AddOverload(*info_, std::move(name), std::move(overload));
    return *this;
  }

private:
  static const void* Identity(void* ptr) {
    if constexpr (std::is_polymorphic_v<T>) {
      return dynamic_cast<const void*>(static_cast<T*>(ptr));
    } else {
      return ptr;
    }
  }
  template <class B> static void* ToBase(void* ptr) { return static_cast<B*>(static_cast<T*>(ptr)); }
  template <class B> static void* FromBase(void* ptr) { return dynamic_cast<T*>(static_cast<B*>(ptr)); }

  detail::ClassInfo* info_;
};

} // namespace engine::script
