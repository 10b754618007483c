#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/TypeName.h"

namespace framework {

namespace detail {

// Lambdas have no address worth comparing, so each construction gets its own id.
inline std::uint64_t NextCallbackId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

// Parameters fit a Callback<Args...> when they decay to Args, so "const std::string&" fits
// Callback<std::string> and avoids a copy per call.
template <class Fn> struct HandlerTraits {
  static constexpr bool kFunction = false;
  static constexpr bool kMethod = false;
};
template <class... Ps> struct HandlerTraits<void (*)(Ps...)> {
  static constexpr bool kFunction = true;
  static constexpr bool kMethod = false;
  using Params = std::tuple<std::decay_t<Ps>...>;
};
template <class U, class... Ps> struct HandlerTraits<void (U::*)(Ps...)> {
  static constexpr bool kFunction = false;
  static constexpr bool kMethod = true;
  using Class = U;
  using Params = std::tuple<std::decay_t<Ps>...>;
};
template <class U, class... Ps> struct HandlerTraits<void (U::*)(Ps...) const> : HandlerTraits<void (U::*)(Ps...)> {};

template <class Fn, class... Args>
concept FunctionFor = HandlerTraits<Fn>::kFunction &&
    std::is_same_v<typename HandlerTraits<Fn>::Params, std::tuple<Args...>> && std::is_invocable_v<Fn, const Args&...>;

template <class Method, class T, class... Args>
concept MethodFor =
    HandlerTraits<Method>::kMethod && std::is_same_v<typename HandlerTraits<Method>::Params, std::tuple<Args...>> &&
    std::derived_from<T, typename HandlerTraits<Method>::Class> &&
    std::is_invocable_v<Method, typename HandlerTraits<Method>::Class*, const Args&...>;

template <class F, class Self, class... Args>
concept CallableFor =
    !std::is_same_v<std::remove_cvref_t<F>, Self> && !std::is_pointer_v<std::decay_t<F>> &&
    !std::is_function_v<std::remove_reference_t<F>> && std::is_invocable_v<std::decay_t<F>&, const Args&...>;

} // namespace detail

// A handler that can be compared, so that a listener can be removed again: std::function
// alone has no equality. Two callbacks are equal when they have the same identity:
//   - object and member function (Bind),
//   - free function pointer,
//   - a lambda or other callable: one id per construction, kept by copies.
// Arguments are plain value types; handlers receive them as const references.
template <class... Args> class Callback {
  static_assert((std::is_same_v<Args, std::decay_t<Args>> && ...),
                "Callback arguments are plain value types (no references, const or arrays)");

public:
  using Function = std::function<void(const Args&...)>;

  Callback() = default;

  // A null function pointer gives an empty callback.
  template <detail::FunctionFor<Args...> Fn> Callback(Fn fn) {
    if (fn == nullptr) return;
    fn_ = fn;
    id_.kind = Kind::Function;
    StoreCode(fn);
  }

  template <detail::CallableFor<Callback, Args...> F> Callback(F&& f) : fn_(std::forward<F>(f)) {
    // An empty std::function stays empty.
    if (!fn_) return;
    id_.kind = Kind::Unique;
    id_.unique = detail::NextCallbackId();
  }

  // A null object gives an empty callback rather than one that crashes when called.
  template <class T, class Method>
  requires detail::MethodFor<Method, T, Args...>
  static Callback Bind(T* obj, Method fn) { return BindRaw<typename detail::HandlerTraits<Method>::Class>(obj, fn); }

  // Keeps the object alive for as long as the callback (or a copy) lives.
  template <class T, class Method>
  requires detail::MethodFor<Method, T, Args...>
  static Callback Bind(std::shared_ptr<T> obj, Method fn) {
    return BindShared<typename detail::HandlerTraits<Method>::Class>(std::move(obj), fn);
  }

  Callback(const Callback&) = default;
  Callback& operator=(const Callback&) = default;
  // A moved-from callback is empty, not a second handle with the same identity.
  Callback(Callback&& other) noexcept : fn_(std::move(other.fn_)), id_(std::exchange(other.id_, {})) {
    other.fn_ = nullptr;
  }
  Callback& operator=(Callback&& other) noexcept {
    if (this != &other) {
      fn_ = std::move(other.fn_);
      other.fn_ = nullptr;
      id_ = std::exchange(other.id_, {});
    }
    return *this;
  }

  void operator()(const Args&... args) const { fn_(args...); }

  explicit operator bool() const { return id_.kind != Kind::Empty; }

  friend bool operator==(const Callback& a, const Callback& b) { return a.id_ == b.id_; }

  // "Callback" or "Callback<int, string>", for error texts.
  static std::string TypeName() {
    if constexpr (sizeof...(Args) == 0) {
      return "Callback";
    } else {
      return "Callback<" + engine::TypeNameList<Args...>() + ">";
    }
  }

private:
  enum class Kind : std::uint8_t { Empty, Member, Function, Unique };

  // Big enough for member-function pointers under every common ABI (two words on Itanium).
  static constexpr std::size_t kCodeBytes = 4 * sizeof(void*);

  struct Identity {
    Kind kind = Kind::Empty;
    const void* object = nullptr;
    std::uint64_t unique = 0;
    unsigned char code[kCodeBytes] = {};

    friend bool operator==(const Identity& a, const Identity& b) {
      return a.kind == b.kind && a.object == b.object && a.unique == b.unique &&
             std::memcmp(a.code, b.code, kCodeBytes) == 0;
    }
  };

  template <class P> void StoreCode(P pointer) {
    static_assert(sizeof(P) <= kCodeBytes, "function pointer does not fit the identity buffer");
    std::memcpy(id_.code, &pointer, sizeof(P));
  }

  template <class U, class Method> void SetMember(const U* obj, Method fn) {
    id_.kind = Kind::Member;
    id_.object = static_cast<const void*>(obj);
    StoreCode(fn);
  }

  template <class U, class T, class Method> static Callback BindRaw(T* obj, Method fn) {
    Callback cb;
    if (obj == nullptr || fn == nullptr) return cb;
    U* target = obj;
    cb.fn_ = [target, fn](const Args&... args) { (target->*fn)(args...); };
    cb.SetMember(target, fn);
    return cb;
  }

  template <class U, class T, class Method> static Callback BindShared(std::shared_ptr<T> obj, Method fn) {
    Callback cb;
    if (obj == nullptr || fn == nullptr) return cb;
    std::shared_ptr<U> target = std::move(obj);
    cb.SetMember(target.get(), fn);
    cb.fn_ = [target = std::move(target), fn](const Args&... args) { (target.get()->*fn)(args...); };
    return cb;
  }

  Function fn_;
  Identity id_;
};

} // namespace framework
