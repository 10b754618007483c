#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/async/Task.h"
#include "engine/script/LuaClassInfo.h"
#include "engine/script/LuaValue.h"

// How one call of a bound method converts its arguments and results. Internal to
// engine/script; LuaClass.h is the interface.
namespace engine::script::detail {

// A bad argument from a script; the message is the whole Lua-style text.
class ArgumentError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One call as a binding sees it: the Lua stack (self at 1, the arguments after it), the
// registry references taken for its table and function arguments, and the state.
// Trivially destructible: it lives in the frame that may raise the Lua error.
struct CallFrame {
  lua_State* L = nullptr;
  Core* core = nullptr;
  const MethodGroup* group = nullptr;
  int nargs = 0;
  int* refs = nullptr; // per argument, a registry slot taken before the call, or none
};
static_assert(std::is_trivially_destructible_v<CallFrame>);

// Argument readers; `arg` counts from 1, self excluded. A mismatch throws ArgumentError.
bool ReadBool(CallFrame& frame, int arg);
std::int64_t ReadInteger(CallFrame& frame, int arg, std::int64_t min, std::int64_t max, bool isSigned, int bits);
double ReadDouble(CallFrame& frame, int arg);
float ReadFloat(CallFrame& frame, int arg);
std::string_view ReadString(CallFrame& frame, int arg); // nil gives the empty text
std::optional<std::string> ReadOptionalString(CallFrame& frame, int arg);
std::function<void()> ReadCallback(CallFrame& frame, int arg); // nil gives an empty callback
Value ReadValue(CallFrame& frame, int arg);
// The object seen as `target` (aliasing its owner); nil gives null.
std::shared_ptr<void> ReadObject(CallFrame& frame, int arg, const ClassInfo& target);

// Keeps a result until the trampoline pushes it. Values of another state are refused.
void Park(CallFrame& frame, Value value);

template <class T> struct IsTask : std::false_type {};
template <class T> struct IsTask<engine::Task<T>> : std::true_type {};

template <class T> T Read(CallFrame& frame, int arg) {
  if constexpr (std::is_same_v<T, bool>) {
    return ReadBool(frame, arg);
  } else if constexpr (std::is_integral_v<T>) {
    constexpr std::int64_t min = std::is_signed_v<T> ? static_cast<std::int64_t>(std::numeric_limits<T>::min()) : 0;
    constexpr std::int64_t max = sizeof(T) >= sizeof(std::int64_t)
                                     ? std::numeric_limits<std::int64_t>::max()
                                     : static_cast<std::int64_t>(std::numeric_limits<T>::max());
    return static_cast<T>(ReadInteger(frame, arg, min, max, std::is_signed_v<T>, static_cast<int>(sizeof(T) * 8)));
  } else if constexpr (std::is_same_v<T, float>) {
    return ReadFloat(frame, arg);
  } else if constexpr (std::is_same_v<T, double>) {
    return ReadDouble(frame, arg);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::string(ReadString(frame, arg));
  } else if constexpr (std::is_same_v<T, std::string_view>) {
    return ReadString(frame, arg);
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    return ReadOptionalString(frame, arg);
  } else if constexpr (std::is_same_v<T, std::function<void()>>) {
    return ReadCallback(frame, arg);
  } else if constexpr (std::is_same_v<T, Value>) {
    return ReadValue(frame, arg);
  } else if constexpr (IsSharedPtr<T>::value) {
    using E = typename IsSharedPtr<T>::Element;
    static_assert(!std::is_const_v<E>, "take shared_ptr<T>, not shared_ptr<const T>");
    const ClassInfo& target = RequireClass(typeid(E), typeid(E).name());
    return std::static_pointer_cast<E>(ReadObject(frame, arg, target));
  } else {
    static_assert(kAlwaysFalse<T>, "this parameter type cannot come from Lua");
  }
}

template <class R> Value ToValue(R&& result) {
  using D = std::remove_cvref_t<R>;
  if constexpr (IsTask<D>::value) {
    // Scripts start commands without waiting for them; the task runs on by itself.
    return Value();
  } else {
    return Value::From(std::forward<R>(result));
  }
}

// The shape of what is bound: a member function (self is the object), or a function or
// lambda whose first parameter is self (T& or shared_ptr<T>).
template <class M> struct MemberFunction;
#define ENGINE_LUA_MEMBER_FUNCTION(QUALIFIERS)                                                                         \
  template <class R, class C, class... A> struct MemberFunction<R (C::*)(A...) QUALIFIERS> {                           \
    using Result = R;                                                                                                  \
    using Args = std::tuple<A...>;                                                                                     \
  };
ENGINE_LUA_MEMBER_FUNCTION()
ENGINE_LUA_MEMBER_FUNCTION(const)
ENGINE_LUA_MEMBER_FUNCTION(noexcept)
ENGINE_LUA_MEMBER_FUNCTION(const noexcept)
#undef ENGINE_LUA_MEMBER_FUNCTION

template <class Tuple> struct SplitFirst;
template <class S, class... A> struct SplitFirst<std::tuple<S, A...>> {
  using First = S;
  using Rest = std::tuple<A...>;
};

template <class F, class = void> struct Callable;

template <class F> struct Callable<F, std::enable_if_t<std::is_member_function_pointer_v<F>>> : MemberFunction<F> {
  static constexpr bool kMember = true;
  using Self = void;
};

template <class R, class S, class... A> struct Callable<R (*)(S, A...), void> {
  static constexpr bool kMember = false;
  using Result = R;
  using Self = S;
  using Args = std::tuple<A...>;
};

template <class F> struct Callable<F, std::void_t<decltype(&F::operator())>> {
  using Call = MemberFunction<decltype(&F::operator())>;
  static constexpr bool kMember = false;
  using Result = typename Call::Result;
  using Self = typename SplitFirst<typename Call::Args>::First;
  using Args = typename SplitFirst<typename Call::Args>::Rest;
};

template <class Args, std::size_t First, class Seq> struct TailOf;
template <class Args, std::size_t First, std::size_t... I> struct TailOf<Args, First, std::index_sequence<I...>> {
  using type = std::tuple<std::remove_cvref_t<std::tuple_element_t<First + I, Args>>...>;
};

// One bound callable of class T with its trailing defaults.
template <class T, class F, std::size_t NDefaults> class Binding {
  using Traits = Callable<F>;

public:
  using Args = typename Traits::Args;
  static constexpr std::size_t kArity = std::tuple_size_v<Args>;
  static_assert(NDefaults <= kArity, "more defaults than parameters");
  static constexpr std::size_t kRequired = kArity - NDefaults;
  template <std::size_t I> using Param = std::remove_cvref_t<std::tuple_element_t<I, Args>>;
  using DefaultValues = typename TailOf<Args, kRequired, std::make_index_sequence<NDefaults>>::type;

  Binding(F fn, DefaultValues defaults) : fn_(std::move(fn)), defaults_(std::move(defaults)) {}

  static int Invoke(const void* binding, CallFrame& frame, const std::shared_ptr<void>& self) {
    return static_cast<const Binding*>(binding)->Call(frame, self, std::make_index_sequence<kArity>{});
  }

private:
  template <std::size_t... I>
  int Call(CallFrame& frame, const std::shared_ptr<void>& self, std::index_sequence<I...> seq) const {
    using R = typename Traits::Result;
    if constexpr (std::is_void_v<R>) {
      {
        std::tuple<Param<I>...> args{Arg<I>(frame)...};
        Apply(self, args, seq);
      }
      return 0;
    } else {
      Value result;
      {
        std::tuple<Param<I>...> args{Arg<I>(frame)...};
        result = ToValue(Apply(self, args, seq));
      }
      Park(frame, std::move(result));
      return 1;
    }
  }

  template <std::size_t I> Param<I> Arg([[maybe_unused]] CallFrame& frame) const {
    if constexpr (I >= kRequired) {
      if (static_cast<int>(I) >= frame.nargs) return std::get<I - kRequired>(defaults_);
    }
    return Read<Param<I>>(frame, static_cast<int>(I) + 1);
  }

  template <class Tuple, std::size_t... I>
  decltype(auto) Apply(const std::shared_ptr<void>& self, Tuple& args, std::index_sequence<I...>) const {
    T& object = *static_cast<T*>(self.get());
    if constexpr (Traits::kMember) {
      return std::invoke(fn_, object, std::get<I>(std::move(args))...);
    } else {
      using S = typename Traits::Self;
      using SelfType = std::remove_cvref_t<S>;
      if constexpr (IsSharedPtr<SelfType>::value) {
        return std::invoke(fn_, SelfType(std::static_pointer_cast<T>(self)), std::get<I>(std::move(args))...);
      } else {
        static_assert(std::is_lvalue_reference_v<S>, "self must be T& or std::shared_ptr<T>");
        return std::invoke(fn_, object, std::get<I>(std::move(args))...);
      }
    }
  }

  F fn_;
  DefaultValues defaults_;
};

} // namespace engine::script::detail
