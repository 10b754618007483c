#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "engine/script/LuaError.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaValue.h"

// Shared by the engine/script sources only.
//
// The rule everything here follows: Lua is C and raises errors with longjmp, so no C++
// object with a destructor may be alive in a frame that a Lua error can leave. C++ work
// (conversions, the bound call, its exceptions) runs in functions that call no raising
// Lua API; what they produce waits in the state's parking area (heap, not stack) until a
// frame with only trivial locals pushes it. C++ code outside any Lua call reaches the
// interpreter only through lua_pcall of small C functions.
namespace engine::script::detail {

inline constexpr int kMaxArgs = 32;

// Status codes of the C++ side of a call; zero or more is a result count.
inline constexpr int kFailPositioned = -1;  // the parked message already says where
inline constexpr int kFailNeedsWhere = -2;  // prefix the caller's chunk and line
inline constexpr int kFailOutOfMemory = -3; // nothing could be parked

struct Core : std::enable_shared_from_this<Core> {
  Core() = default;
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;
  ~Core();

  lua_State* L = nullptr;
  Limits limits;
  std::uint64_t instructions = 0; // counted in the outermost call now running
  std::size_t memoryUsed = 0;     // bytes the interpreter holds
  bool open = true;               // false once closing was asked for: references and callbacks go inert
  int depth = 0;                  // calls from C++ into this state now running
  bool closeRequested = false;
  std::deque<Value> parking; // stable addresses: nested calls may park while a frame pushes
  std::vector<State::ModuleLoader> loaders;

  void Unref(int id) noexcept;
  void Truncate(std::size_t mark) noexcept;
  void CloseNow() noexcept;
  // A fresh instruction budget for a call that starts from C++.
  void StartBudget() noexcept;
};

Core* CoreOf(lua_State* L) noexcept;

// Counts a call from C++ into the state; the outermost one starts the instruction budget,
// and the last one out closes a state whose closing was deferred. While it lives, its
// state is the one ChargeRunningScript charges.
class EntryGuard {
public:
  explicit EntryGuard(std::shared_ptr<Core> core);
  ~EntryGuard();
  EntryGuard(const EntryGuard&) = delete;
  EntryGuard& operator=(const EntryGuard&) = delete;

private:
  std::shared_ptr<Core> core_;
  Core* previous_;
};

// Puts the stack back to where it was when C++ code leaves a call.
class StackReset {
public:
  StackReset(lua_State* L, int top) : L_(L), top_(top) {}
  ~StackReset() { lua_settop(L_, top_); }
  StackReset(const StackReset&) = delete;
  StackReset& operator=(const StackReset&) = delete;

private:
  lua_State* L_;
  int top_;
};

// Parks `message` and answers the failure status (kFailOutOfMemory when even that fails).
int ParkFailure(Core& core, std::string_view message, bool positioned) noexcept;

// Pushes parked results [mark, mark + status) and returns their count, or raises the
// parked error; the parking area is cut back to `mark` either way. Trivial locals only.
int Finish(lua_State* L, Core* core, std::size_t mark, int status) noexcept;

// Pushes a value of this state (checked beforehand with CheckPushable). May raise a
// memory error; trivial locals only.
void PushValue(lua_State* L, const Value& value) noexcept;
// Throws std::invalid_argument for a value held by another (or a closed) state.
void CheckPushable(const Value& value, const Core* core);

// True for the kinds a Value holds by registry reference.
bool NeedsReference(lua_State* L, int index) noexcept;
// The value at `index`; `ref` must hold its registry reference when NeedsReference.
Value ReadStackValue(lua_State* L, int index, Reference ref);
// The values at [first, first + count), references taken under protection.
std::vector<Value> CollectValues(Core& core, int first, int count);

// Our live object at `index`, or null (also for a released one).
const ObjectRef* ObjectAt(lua_State* L, int index) noexcept;
// The name to show for the value at `index` in error texts.
std::string TypeNameAt(lua_State* L, int index);

// Message handler for lua_pcall: the message with the stack trace appended.
int MessageHandler(lua_State* L) noexcept;
// Splits what MessageHandler made into a LuaError.
LuaError ErrorFromHandler(lua_State* L, int index);

// The method and native-callback trampolines.
int MethodTrampoline(lua_State* L) noexcept;
int NativeTrampoline(lua_State* L) noexcept;

} // namespace engine::script::detail

namespace engine::script::detail {

// The text of the error value at `index` (a string, or a note of its type).
std::string ErrorText(lua_State* L, int index);

// The userdata behind a program object: `state` tells a live box from one whose object
// the collector already let go (a finalizer can still reach it).
inline constexpr std::uint32_t kObjectLive = 0x4b4f424a;
inline constexpr std::uint32_t kObjectDead = 0x4b4f4244;
inline constexpr std::uint32_t kNativeLive = 0x4b4e464c;
inline constexpr std::uint32_t kNativeDead = 0x4b4e4644;

struct ObjectBox {
  std::uint32_t state;
  alignas(ObjectRef) unsigned char storage[sizeof(ObjectRef)];
  ObjectRef* Object() { return std::launder(reinterpret_cast<ObjectRef*>(storage)); }
};

// The userdata behind a C++ callback handed to scripts.
struct NativeBox {
  using Function = std::shared_ptr<const Value::Callback>;
  std::uint32_t state;
  alignas(Function) unsigned char storage[sizeof(Function)];
  Function* Callback() { return std::launder(reinterpret_cast<Function*>(storage)); }
};

} // namespace engine::script::detail
