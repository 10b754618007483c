/*
 * Carries script calls into bound C++ functions and brings their results or errors back to Lua. A
 * trampoline hands the call to a noexcept C++ half, where the receiver is checked, an overload is
 * picked by argument count and its binding pulls the arguments through the readers below. Results
 * and error messages wait in the core's parking list until Finish pushes them or raises the Lua
 * error. The split matters because that error is a longjmp, which would skip the destructors of
 * live C++ objects.
 */
#include "engine/script/LuaCall.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "engine/script/LuaInternal.h"

namespace engine::script::detail {
namespace {

[[noreturn]] void BadArgument(CallFrame& frame, int arg, const std::string& problem) {
  throw ArgumentError("bad argument #" + std::to_string(arg) + " to '" + frame.group->name + "' (" + problem + ")");
}

// `arg` leaves out self, which sits at stack index 1, so argument 2 is found at index 3.
[[noreturn]] void WrongType(CallFrame& frame, int arg, const char* expected) {
  BadArgument(frame, arg, std::string(expected) + " expected, got " + TypeNameAt(frame.L, arg + 1));
}

// Moves a registry slot from the frame to the returned Reference. Clearing the entry keeps the
// trampoline's cleanup from freeing a slot the Reference now owns, so an argument can be adopted
// only once.
Reference AdoptArgument(CallFrame& frame, int arg) {
  int& slot = frame.refs[arg - 1];
  Reference ref = Reference::Adopt(frame.core->shared_from_this(), slot);
  slot = LUA_NOREF;
  return ref;
}

// The receiver is converted to the class that owns the method group, so a derived object can call
// a base method. The result shares the object's ownership and keeps it alive during the call.
std::shared_ptr<void> ReadSelf(CallFrame& frame) {
  const ClassInfo& target = *frame.group->owner;
  const ObjectRef* object = ObjectAt(frame.L, 1);
  void* ptr = object ? Upcast(object->cls, object->ptr, &target) : nullptr;
  if (!ptr) {
    throw ArgumentError("calling '" + frame.group->name + "' on bad self (" + target.name + " expected, got " +
                        TypeNameAt(frame.L, 1) + "; call methods with ':')");
  }
  return std::shared_ptr<void>(object->owner, ptr);
}

// An overload whose full parameter count matches wins over one that needs defaults. With ranges 1
// to 3 and 2 to 2, two arguments pick the second, though the first accepts them as well.
const Overload* Choose(const MethodGroup& group, int nargs) {
  for (const Overload& overload : group.overloads) {
    if (overload.maxArgs == nargs) return &overload;
  }
  for (const Overload& overload : group.overloads) {
    if (overload.minArgs <= nargs && nargs <= overload.maxArgs) return &overload;
  }
  return nullptr;
}

// For ranges 1 to 1 and 2 to 3 called with 4 arguments, the text ends in "(1 or 2 to 3 expected,
// got 4)".
std::string ArityText(const MethodGroup& group, int nargs) {
  std::string expected;
  for (const Overload& overload : group.overloads) {
    if (!expected.empty()) expected += " or ";
    expected += std::to_string(overload.minArgs);
    if (overload.maxArgs != overload.minArgs) expected += " to " + std::to_string(overload.maxArgs);
  }
  return "wrong number of arguments to '" + group.name + "' (" + expected + " expected, got " + std::to_string(nargs) +
         ")";
}

// The C++ half of a method call. It calls no Lua API that can raise.
int CallGroup(CallFrame& frame) noexcept {
  try {
    std::shared_ptr<void> self = ReadSelf(frame);
    const Overload* chosen = Choose(*frame.group, frame.nargs);
    if (!chosen) throw ArgumentError(ArityText(*frame.group, frame.nargs));
    return chosen->invoke(chosen->binding.get(), frame, self);
  } catch (const LuaError& error) {
    return ParkFailure(*frame.core, error.what(), true);
  } catch (const std::exception& error) {
    return ParkFailure(*frame.core, error.what(), false);
  } catch (...) {
    return ParkFailure(*frame.core, "unknown C++ exception", false);
  }
}

int CallNative(Core& core, NativeBox* box) noexcept {
  try {
    if (!box || box->state != kNativeLive) return ParkFailure(core, "the callback was released", false);
    // Called through a copy, so the callable outlives a release of the box from inside its own
    // call.
    NativeBox::Function function = *box->Callback();
    (*function)();
    return 0;
  } catch (const LuaError& error) {
    return ParkFailure(core, error.what(), true);
  } catch (const std::exception& error) {
    return ParkFailure(core, error.what(), false);
  } catch (...) {
    return ParkFailure(core, "unknown C++ exception", false);
  }
}

} // namespace

// ---- Argument readers ------------------------------------------------------------------

bool ReadBool(CallFrame& frame, int arg) {
  if (lua_type(frame.L, arg + 1) != LUA_TBOOLEAN) WrongType(frame, arg, "boolean");
  return lua_toboolean(frame.L, arg + 1) != 0;
}

// Accepts Lua integers and floats with a whole value: 3.0 reads as 3, while 3.5, NaN and
// infinities are refused. The bounds come from the C++ parameter type, so 256 for an 8-bit
// unsigned parameter reports "number out of range for uint8".
std::int64_t ReadInteger(CallFrame& frame, int arg, std::int64_t min, std::int64_t max, bool isSigned, int bits) {
  const int index = arg + 1;
  if (lua_type(frame.L, index) != LUA_TNUMBER) WrongType(frame, arg, "number");
  std::int64_t value = 0;
  bool inRange = true;
  if (lua_isinteger(frame.L, index)) {
    value = lua_tointeger(frame.L, index);
  } else {
    const double number = lua_tonumber(frame.L, index);
    if (!std::isfinite(number) || std::floor(number) != number)
      BadArgument(frame, arg, "number has no integer representation");
    // The upper bound is exclusive because 2^63 does not fit in int64, while -2^63 does. The check
    // must precede the cast, which is undefined for values outside the range.
    inRange = number >= -9223372036854775808.0 && number < 9223372036854775808.0;
    if (inRange) value = static_cast<std::int64_t>(number);
  }
  if (!inRange || value < min || value > max) {
    BadArgument(frame, arg,
                std::string("number out of range for ") + (isSigned ? "int" : "uint") + std::to_string(bits));
  }
  return value;
}

double ReadDouble(CallFrame& frame, int arg) {
  // The type is checked first because lua_tonumber would also accept a numeric string such as
  // "10".
  if (lua_type(frame.L, arg + 1) != LUA_TNUMBER) WrongType(frame, arg, "number");
  return lua_tonumber(frame.L, arg + 1);
}

float ReadFloat(CallFrame& frame, int arg) {
  const double number = ReadDouble(frame, arg);
  // Converting a finite double beyond the float range is undefined; infinities and NaN pass.
  if (std::isfinite(number) && std::fabs(number) > static_cast<double>(FLT_MAX))
    BadArgument(frame, arg, "number out of range for float");
  return static_cast<float>(number);
}

// The view points into Lua's own string, so it is good only while the argument stays on the stack;
// copy it to keep it longer. The explicit length preserves embedded zero bytes.
std::string_view ReadString(CallFrame& frame, int arg) {
  const int type = lua_type(frame.L, arg + 1);
  if (type == LUA_TNIL) return {};
  if (type != LUA_TSTRING) WrongType(frame, arg, "string");
  std::size_t length = 0;
  const char* text = lua_tolstring(frame.L, arg + 1, &length);
  return std::string_view(text, length);
}

std::optional<std::string> ReadOptionalString(CallFrame& frame, int arg) {
  if (lua_type(frame.L, arg + 1) == LUA_TNIL) return std::nullopt;
  return std::string(ReadString(frame, arg));
}

std::function<void()> ReadCallback(CallFrame& frame, int arg) {
  const int type = lua_type(frame.L, arg + 1);
  if (type == LUA_TNIL) return {};
  if (type != LUA_TFUNCTION) WrongType(frame, arg, "function");
  return LuaFunctionCallback{AdoptArgument(frame, arg)};
}

Value ReadValue(CallFrame& frame, int arg) {
  // An explicit nil is a valid value; only a missing argument is refused.
  if (lua_type(frame.L, arg + 1) == LUA_TNONE) BadArgument(frame, arg, "value expected");
  Reference ref = NeedsReference(frame.L, arg + 1) ? AdoptArgument(frame, arg) : Reference();
  return ReadStackValue(frame.L, arg + 1, std::move(ref));
}

std::shared_ptr<void> ReadObject(CallFrame& frame, int arg, const ClassInfo& target) {
  if (lua_type(frame.L, arg + 1) == LUA_TNIL) return nullptr;
  const ObjectRef* object = ObjectAt(frame.L, arg + 1);
  void* ptr = object ? Upcast(object->cls, object->ptr, &target) : nullptr;
  if (!ptr) WrongType(frame, arg, target.name.c_str());
  return std::shared_ptr<void>(object->owner, ptr);
}

void Park(CallFrame& frame, Value value) {
  // Checked here, where a throw still becomes a parked failure, and not later in Finish, which
  // runs outside the try blocks.
  CheckPushable(value, frame.core);
  frame.core->parking.push_back(std::move(value));
}

// Copying the message can itself run out of memory; the separate status then lets Finish raise a
// fixed text without a parked message. `positioned` means that the text goes out without the
// caller's position in front.
int ParkFailure(Core& core, std::string_view message, bool positioned) noexcept {
  try {
    core.parking.push_back(Value::String(std::string(message)));
    return positioned ? kFailPositioned : kFailNeedsWhere;
  } catch (...) {
    return kFailOutOfMemory;
  }
}

// ---- Trampolines -------------------------------------------------------------------------

int Finish(lua_State* L, Core* core, std::size_t mark, int status) noexcept {
  // A status of zero or more is the number of results, parked in order from `mark`; negative ones
  // are failures.
  if (status >= 0) {
    luaL_checkstack(L, status + 1, "too many results");
    for (int i = 0; i < status; ++i)
      PushValue(L, core->parking[mark + static_cast<std::size_t>(i)]);
    core->Truncate(mark);
    return status;
  }
  if (status == kFailOutOfMemory || core->parking.size() <= mark) {
    core->Truncate(mark);
    lua_pushliteral(L, "not enough memory");
    return lua_error(L);
  }
  luaL_checkstack(L, 3, nullptr);
  if (status == kFailNeedsWhere) luaL_where(L, 1);
  PushValue(L, core->parking.back());
  if (status == kFailNeedsWhere) lua_concat(L, 2);
  // The list must be cut back before lua_error, which does not return.
  core->Truncate(mark);
  return lua_error(L);
}

// Only trivially destructible locals here: the Lua error it may raise is a longjmp.
int MethodTrampoline(lua_State* L) noexcept {
  const auto* group = static_cast<const MethodGroup*>(lua_touserdata(L, lua_upvalueindex(1)));
  Core* core = CoreOf(L);
  // A call without even a self gives -1 here; the count below is clamped to 0 and ReadSelf then
  // reports the bad self.
  const int nargs = lua_gettop(L) - 1;
  if (nargs > kMaxArgs) return luaL_error(L, "too many arguments to '%s'", group->name.c_str());
  const int count = nargs > 0 ? nargs : 0;
  int refs[kMaxArgs];
  for (int i = 0; i < count; ++i)
    refs[i] = LUA_NOREF;
  // Registry slots for table and function arguments are taken here, where a memory
  // error may safely escape, so that the C++ side never has to allocate in Lua.
  for (int i = 0; i < count; ++i) {
    if (NeedsReference(L, i + 2)) {
      lua_pushvalue(L, i + 2);
      refs[i] = luaL_ref(L, LUA_REGISTRYINDEX);
    }
  }
  // Calls nested inside this one park above the mark and cut back to their own, so entries below
  // it stay untouched.
  const std::size_t mark = core->parking.size();
  CallFrame frame{L, core, group, nargs, refs};
  const int status = CallGroup(frame);
  for (int i = 0; i < count; ++i) {
    // Frees the slots that no reader adopted, for example when an earlier argument failed to
    // convert. LUA_NOREF is negative and is skipped. This has to happen before Finish, which may
    // leave by a Lua error.
    if (refs[i] >= 0) luaL_unref(L, LUA_REGISTRYINDEX, refs[i]);
  }
  return Finish(L, core, mark, status);
}

// Runs a callback that takes no arguments and returns nothing, so whatever the script passes is
// ignored and success pushes no results.
int NativeTrampoline(lua_State* L) noexcept {
  auto* box = static_cast<NativeBox*>(lua_touserdata(L, lua_upvalueindex(1)));
  Core* core = CoreOf(L);
  const std::size_t mark = core->parking.size();
  const int status = CallNative(*core, box);
  return Finish(L, core, mark, status);
}

} // namespace engine::script::detail
