#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

#include "engine/script/LuaClassInfo.h"

namespace engine::script {

class Value;

namespace detail {
struct Core;
} // namespace detail

// A registry reference to one value held by one state. Copies share it; the last copy
// releases it, unless the state is gone (closing a state releases everything in it).
class Reference {
public:
  Reference() = default;

  // True while the state that holds the value is open.
  bool IsValid() const;
  bool BelongsTo(const detail::Core* core) const;
  int Id() const;

  // Takes ownership of registry slot `id` of `core`'s state.
  static Reference Adopt(const std::shared_ptr<detail::Core>& core, int id);
  // The state, when it is still open.
  std::shared_ptr<detail::Core> LockCore() const;

private:
  struct Handle;
  std::shared_ptr<Handle> handle_;
};

// A table of a state. Set and Get are raw (no metamethods run). Both throw
// std::logic_error when the state is closed and LuaError when Lua refuses (a nil key).
class TableRef {
public:
  TableRef() = default;
  explicit TableRef(Reference ref) : ref_(std::move(ref)) {}

  bool IsValid() const { return ref_.IsValid(); }
  const Reference& Ref() const { return ref_; }
  void Set(const Value& key, const Value& value) const;
  Value Get(const Value& key) const;
  void Release() { ref_ = Reference(); }

private:
  Reference ref_;
};

// A program object as the binding holds it: kept alive by `owner`, seen as class `cls`
// at `ptr`. `identity` is the complete object's address, for equality.
struct ObjectRef {
  std::shared_ptr<void> owner;
  void* ptr = nullptr;
  const detail::ClassInfo* cls = nullptr;
  const void* identity = nullptr;
};
static_assert(std::is_nothrow_copy_constructible_v<ObjectRef>);

namespace detail {
// A Lua function held as a callback without arguments. Once its state is gone, calling
// it does nothing. A Lua error in the function is thrown as LuaError.
struct LuaFunctionCallback {
  Reference function;
  void operator()() const;
};

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type { using Element = T; };
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> inline constexpr bool kAlwaysFalse = false;
} // namespace detail

// A Lua value on the C++ side: what scripts return, what tables receive, what bound
// methods take or give as "any value". Tables, Lua functions and other Lua-only values
// stay in their state and are held by reference.
class Value {
public:
  enum class Kind { Nil, Boolean, Integer, Number, String, Object, Table, Function, Other };
  using Callback = std::function<void()>;

  Value() = default;

  static Value Nil() { return Value(); }
  static Value Boolean(bool value);
  static Value Integer(std::int64_t value);
  static Value Number(double value);
  static Value String(std::string value);
  static Value Table(TableRef table);
  // A C++ callback that scripts can call (their arguments are ignored). An empty one is
  // nil; one that wraps a Lua function is that function again.
  static Value Function(Callback callback);
  static Value FromObject(ObjectRef object);
  // Table, Function or Other: a value that stays in its state.
  static Value FromReference(Kind kind, Reference ref);
  // A program object, seen by scripts as its dynamic class (the most derived bound class
  // it is); null gives nil. Throws std::logic_error when T was never bound.
  template <class T> static Value Object(const std::shared_ptr<T>& object);
  // Any supported C++ value: bool, integers, floating point, texts, shared_ptr to a
  // bound class, std::optional of those, TableRef, callables without arguments, Value.
  template <class T> static Value From(T&& value);

  Kind GetKind() const { return kind_; }
  bool IsNil() const { return kind_ == Kind::Nil; }
  // "nil", "boolean", "number", "string", "table", "function", a bound class name, ...
  std::string TypeName() const;

  // Typed reads; a wrong kind throws std::logic_error. AsNumber reads integers too;
  // AsInteger reads numbers that have an exact integer value.
  bool AsBoolean() const;
  std::int64_t AsInteger() const;
  double AsNumber() const;
  const std::string& AsString() const;
  TableRef AsTable() const;
  // A Lua function as a callback, or the C++ callback itself; empty for other kinds.
  Callback AsCallback() const;
  // The object as T; null unless it is an object of class T or of a class derived from it.
  template <class T> std::shared_ptr<T> AsObject() const;

  // For the binding itself.
  template <class X> const X* Data() const { return std::get_if<X>(&data_); }
  const ObjectRef* ObjectData() const { return std::get_if<ObjectRef>(&data_); }
  const Reference* ReferenceData() const { return std::get_if<Reference>(&data_); }
  const std::shared_ptr<const Callback>* NativeData() const {
    return std::get_if<std::shared_ptr<const Callback>>(&data_);
  }

private:
  Kind kind_ = Kind::Nil;
  std::variant<std::monostate, bool, std::int64_t, double, std::string, ObjectRef, Reference,
               std::shared_ptr<const Callback>>
      data_;
};

template <class T> Value Value::Object(const std::shared_ptr<T>& object) {
  using U = std::remove_cv_t<T>;
  if (!object) return Value();
  const detail::ClassInfo* cls = &detail::RequireClass(typeid(U), typeid(U).name());
  U* typed = const_cast<U*>(object.get());
  void* ptr = typed;
  const void* identity = ptr;
  if constexpr (std::is_polymorphic_v<U>) {
    identity = dynamic_cast<const void*>(typed);
    if (const detail::ClassInfo* dynamic = detail::FindClass(typeid(*typed))) {
      if (dynamic != cls) {
        cls = dynamic;
        ptr = const_cast<void*>(identity);
      }
    } else {
      detail::Descend(cls, ptr);
    }
  }
  return FromObject(
      ObjectRef{std::const_pointer_cast<void>(std::static_pointer_cast<const void>(object)), ptr, cls, identity});
}

template <class T> std::shared_ptr<T> Value::AsObject() const {
  const ObjectRef* object = ObjectData();
  if (!object) return nullptr;
  const detail::ClassInfo* target = detail::FindClass(typeid(std::remove_cv_t<T>));
  if (!target) return nullptr;
  void* ptr = detail::Upcast(object->cls, object->ptr, target);
  if (!ptr) return nullptr;
  return std::shared_ptr<T>(object->owner, static_cast<T*>(ptr));
}

template <class T> Value Value::From(T&& value) {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<D, Value>) {
    return std::forward<T>(value);
  } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
    return Value();
  } else if constexpr (std::is_same_v<D, bool>) {
    return Boolean(value);
  } else if constexpr (std::is_integral_v<D>) {
    if constexpr (std::is_unsigned_v<D> && sizeof(D) >= sizeof(std::int64_t)) {
      if (value > static_cast<D>(std::numeric_limits<std::int64_t>::max()))
        throw std::out_of_range("integer too large for Lua");
    }
    return Integer(static_cast<std::int64_t>(value));
  } else if constexpr (std::is_enum_v<D>) {
    return Integer(static_cast<std::int64_t>(value));
  } else if constexpr (std::is_floating_point_v<D>) {
    return Number(static_cast<double>(value));
  } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
    return String(std::string(std::string_view(value)));
  } else if constexpr (detail::IsSharedPtr<D>::value) {
    return Object(value);
  } else if constexpr (detail::IsOptional<D>::value) {
    return value ? From(*std::forward<T>(value)) : Value();
  } else if constexpr (std::is_same_v<D, TableRef>) {
    return Table(std::forward<T>(value));
  } else if constexpr (std::is_convertible_v<T, Callback>) {
    return Function(Callback(std::forward<T>(value)));
  } else {
    static_assert(detail::kAlwaysFalse<D>, "this type has no Lua value");
  }
}

} // namespace engine::script
