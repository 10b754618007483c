#include "engine/script/LuaState.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/script/LuaInternal.h"

namespace engine::script {
namespace detail {
namespace {

// The watchdog looks at the count every this many instructions: often enough to stop a
// loop soon after its budget, rarely enough to cost nothing.
constexpr int kHookStride = 1000;

// The state whose call from C++ is running now, innermost first (main thread only).
Core* running = nullptr;

std::string TooLongText(const Core& core) {
  return "script ran too long (more than " + std::to_string(core.limits.instructionsPerCall) +
         " instructions in one call)";
}

void Count(Core& core, std::uint64_t units) noexcept {
  core.instructions = units > UINT64_MAX - core.instructions ? UINT64_MAX : core.instructions + units;
}

// Only trivial locals: the error it raises is a longjmp.
void Watchdog(lua_State* L, lua_Debug*) noexcept {
  Core* core = CoreOf(L);
  Count(*core, kHookStride);
  if (core->instructions <= core->limits.instructionsPerCall) return;
  // From now on every instruction of this thread fails, so a script that catches the
  // error (pcall in a loop) cannot go on; the next call from C++ starts afresh.
  lua_sethook(L, Watchdog, LUA_MASKCOUNT, 1);
  luaL_where(L, 0);
  lua_pushfstring(L, "script ran too long (more than %I instructions in one call)",
                  static_cast<LUA_INTEGER>(core->limits.instructionsPerCall));
  lua_concat(L, 2);
  lua_error(L);
}

// Lua's allocator contract, with a ceiling: growing past the limit fails, which Lua
// raises as its memory error; freeing and shrinking always work.
void* Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize) noexcept {
  auto* core = static_cast<Core*>(ud);
  const std::size_t held = block ? oldSize : 0; // without a block, oldSize names a type
  if (newSize == 0) {
    std::free(block);
    core->memoryUsed -= held;
    return nullptr;
  }
  if (newSize > held) {
    const std::size_t used = core->memoryUsed - held;
    if (used > core->limits.memoryBytes || newSize > core->limits.memoryBytes - used) return nullptr;
  }
  void* moved = std::realloc(block, newSize);
  if (!moved) return nullptr;
  core->memoryUsed = core->memoryUsed - held + newSize;
  return moved;
}

int Panic(lua_State* L) noexcept {
  const char* message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "error object is not a string";
  engine::Log::Error(std::string("Lua: unprotected error: ") + message);
  return 0; // Lua aborts
}

} // namespace

// ---- Core ------------------------------------------------------------------------------

Core::~Core() { CloseNow(); }

void Core::StartBudget() noexcept {
  instructions = 0;
  if (L) lua_sethook(L, Watchdog, LUA_MASKCOUNT, kHookStride);
}

void Core::Unref(int id) noexcept {
  if (!L || id < 0 || !lua_checkstack(L, 2)) return;
  luaL_unref(L, LUA_REGISTRYINDEX, id);
}

void Core::Truncate(std::size_t mark) noexcept {
  if (parking.size() > mark) parking.erase(parking.begin() + static_cast<std::ptrdiff_t>(mark), parking.end());
}

void Core::CloseNow() noexcept {
  open = false;
  closeRequested = false;
  lua_State* state = L;
  if (!state) return;
  parking.clear();
  loaders.clear();
  lua_close(state); // finalizers run here; every reference is inert by now
  L = nullptr;
  parking.clear();
}

Core* CoreOf(lua_State* L) noexcept { return *static_cast<Core**>(lua_getextraspace(L)); }

EntryGuard::EntryGuard(std::shared_ptr<Core> core) : core_(std::move(core)), previous_(running) {
  if (core_->depth++ == 0) core_->StartBudget();
  running = core_.get();
}

EntryGuard::~EntryGuard() {
  running = previous_;
  if (--core_->depth > 0) return;
  if (core_->closeRequested) {
    core_->CloseNow();
  } else {
    core_->parking.clear();
  }
}

namespace {

// ---- The sandbox -------------------------------------------------------------------------

// `load` with its mode forced to text: precompiled chunks can break the interpreter.
int TextOnlyLoad(lua_State* L) noexcept {
  const int nargs = lua_gettop(L);
  lua_settop(L, 4);
  luaL_checkstack(L, 5, nullptr);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 1);
  lua_pushvalue(L, 2);
  lua_pushliteral(L, "t");
  // An explicit nil environment differs from none, so pass the fourth argument only when given.
  if (nargs >= 4) lua_pushvalue(L, 4);
  lua_call(L, nargs >= 4 ? 4 : 3, LUA_MULTRET);
  return lua_gettop(L) - 4;
}

// Asks the loaders in order. Parks the module text and its path (2), parks nothing (0)
// when no loader has it, or fails.
int FindModule(Core& core, std::string_view name) noexcept {
  try {
    for (std::size_t i = 0; i < core.loaders.size(); ++i) {
      State::ModuleLoader loader = core.loaders[i]; // a loader may add loaders
      std::string path(name);
      std::optional<std::string> text = loader(path);
      if (!text) continue;
      core.parking.push_back(Value::String(std::move(*text)));
      core.parking.push_back(Value::String(std::move(path)));
      return 2;
    }
    return 0;
  } catch (const LuaError& error) {
    return ParkFailure(core, error.what(), true);
  } catch (const std::exception& error) {
    return ParkFailure(core, error.what(), false);
  } catch (...) {
    return ParkFailure(core, "unknown C++ exception", false);
  }
}

// `require` served by our loaders alone. Like the standard one, it runs a module once
// with (name, path), keeps what it returned (true for nothing) and answers it and the path.
int Require(lua_State* L) noexcept {
  std::size_t length = 0;
  const char* name = luaL_checklstring(L, 1, &length);
  lua_settop(L, 1);
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE); // 2
  lua_pushvalue(L, 1);
  if (lua_rawget(L, 2) != LUA_TNIL && lua_toboolean(L, 3)) return 1;
  lua_pop(L, 1);
  Core* core = CoreOf(L);
  const std::size_t mark = core->parking.size();
  const int status = FindModule(*core, std::string_view(name, length));
  if (status < 0) return Finish(L, core, mark, status);
  if (status == 0) {
    core->Truncate(mark);
    return luaL_error(L, "module '%s' not found", name);
  }
  const std::string* text = core->parking[mark].Data<std::string>();
  const std::string* path = core->parking[mark + 1].Data<std::string>();
  lua_pushlstring(L, path->data(), path->size());                                              // 3
  lua_pushfstring(L, "@%s", lua_tostring(L, 3));                                               // 4
  const int loaded = luaL_loadbufferx(L, text->data(), text->size(), lua_tostring(L, 4), "t"); // 5
  core->Truncate(mark);
  if (loaded != LUA_OK) {
    return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, lua_tostring(L, 3),
                      lua_tostring(L, 5));
  }
  lua_pushvalue(L, 1);
  lua_pushvalue(L, 3);
  lua_call(L, 2, 1); // 5
  if (!lua_isnil(L, 5)) {
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 5);
    lua_rawset(L, 2);
  }
  lua_pushvalue(L, 1);
  if (lua_rawget(L, 2) == LUA_TNIL) { // 6
    lua_pop(L, 1);
    lua_pushboolean(L, 1);
    lua_pushvalue(L, 1);
    lua_pushvalue(L, -2);
    lua_rawset(L, 2);
  }
  lua_pushvalue(L, 3);
  return 2;
}

// Lua runs a message handler, and every finalizer, with hooks off, so the watchdog cannot
// stop a loop in them. The xpcall handler is therefore skipped once the budget is spent
// (the error then reaches xpcall as it is), and scripts get no finalizers at all.
int GuardedHandler(lua_State* L) noexcept {
  const Core* core = CoreOf(L);
  if (core->instructions > core->limits.instructionsPerCall) return 1;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

int ReturnAll(lua_State* L, int, lua_KContext) noexcept { return lua_gettop(L); }

int GuardedXpcall(lua_State* L) noexcept {
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushvalue(L, 2);
  lua_pushcclosure(L, GuardedHandler, 1);
  lua_replace(L, 2);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  // With a continuation, so that a coroutine may still yield inside.
  lua_callk(L, lua_gettop(L) - 1, LUA_MULTRET, 0, ReturnAll);
  return lua_gettop(L);
}

int SetMetatableWithoutGc(lua_State* L) noexcept {
  // The checks of the original, here so that its errors name setmetatable.
  const int type = lua_type(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_argexpected(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table");
  if (type == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    const bool finalizer = lua_rawget(L, 2) != LUA_TNIL;
    lua_pop(L, 1);
    if (finalizer) return luaL_error(L, "scripts cannot have finalizers (__gc)");
  }
  lua_settop(L, 2);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, 2, 1);
  return 1;
}

int OpenSandbox(lua_State* L) noexcept {
  static const luaL_Reg kLibraries[] = {
      {LUA_GNAME, luaopen_base},        {LUA_COLIBNAME, luaopen_coroutine}, {LUA_TABLIBNAME, luaopen_table},
      {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},    {LUA_UTF8LIBNAME, luaopen_utf8},
  };
  for (const luaL_Reg& library : kLibraries) {
    luaL_requiref(L, library.name, library.func, 1);
    lua_pop(L, 1);
  }
  // Scripts get neither the file system nor precompiled code.
  lua_pushnil(L);
  lua_setglobal(L, "dofile");
  lua_pushnil(L);
  lua_setglobal(L, "loadfile");
  lua_getglobal(L, "load");
  lua_pushcclosure(L, TextOnlyLoad, 1);
  lua_setglobal(L, "load");
  lua_pushcfunction(L, Require);
  lua_setglobal(L, "require");
  lua_getglobal(L, "xpcall");
  lua_pushcclosure(L, GuardedXpcall, 1);
  lua_setglobal(L, "xpcall");
  lua_getglobal(L, "setmetatable");
  lua_pushcclosure(L, SetMetatableWithoutGc, 1);
  lua_setglobal(L, "setmetatable");
  return 0;
}

int RefGlobals(lua_State* L) noexcept {
  int* out = static_cast<int*>(lua_touserdata(L, 1));
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  *out = luaL_ref(L, LUA_REGISTRYINDEX);
  return 0;
}

} // namespace
} // namespace detail

// ---- State -------------------------------------------------------------------------------

void ChargeRunningScript(std::uint64_t units) {
  detail::Core* core = detail::running;
  if (!core) return;
  detail::Count(*core, units);
  if (core->instructions > core->limits.instructionsPerCall) throw std::runtime_error(detail::TooLongText(*core));
}

State::State(Limits limits) : core_(std::make_shared<detail::Core>()) {
  core_->limits = limits;
  lua_State* L = lua_newstate(detail::Allocate, core_.get());
  if (!L) throw std::bad_alloc();
  lua_atpanic(L, detail::Panic);
  core_->L = L;
  *static_cast<detail::Core**>(lua_getextraspace(L)) = core_.get();
  std::string failure;
  {
    detail::EntryGuard guard(core_);
    lua_pushcfunction(L, detail::OpenSandbox);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
      failure = detail::ErrorText(L, -1);
      if (failure.empty()) failure = "cannot open the Lua libraries";
      lua_pop(L, 1);
    }
  }
  if (!failure.empty()) {
    core_->CloseNow();
    throw LuaError(failure);
  }
}

State::~State() { Close(); }

void State::Close() {
  if (!core_) return;
  globals_.Release();
  std::shared_ptr<detail::Core> core = std::move(core_);
  core->open = false;
  if (core->depth > 0) {
    core->closeRequested = true; // a script of this state is running: close when it returns
  } else {
    core->CloseNow();
  }
}

bool State::IsOpen() const { return core_ && core_->open && core_->L; }

lua_State* State::Raw() const { return core_ ? core_->L : nullptr; }

detail::Core& State::RequireOpen() const {
  if (!IsOpen()) throw std::logic_error("the Lua state is closed");
  return *core_;
}

TableRef State::Globals() {
  if (globals_.IsValid()) return globals_;
  detail::Core& core = RequireOpen();
  detail::EntryGuard guard(core_);
  lua_State* L = core.L;
  if (!lua_checkstack(L, 2)) throw LuaError("stack overflow");
  int id = LUA_NOREF;
  lua_pushcfunction(L, detail::RefGlobals);
  lua_pushlightuserdata(L, &id);
  if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
    lua_pop(L, 1);
    throw LuaError("not enough memory");
  }
  try {
    globals_ = TableRef(Reference::Adopt(core_, id));
  } catch (...) {
    core.Unref(id);
    throw;
  }
  return globals_;
}

std::vector<Value> State::DoString(std::string_view chunk, std::string_view chunkName, const TableRef* env) {
  detail::Core& core = RequireOpen();
  if (env && (!env->Ref().BelongsTo(&core) || !env->IsValid()))
    throw std::invalid_argument("the environment table belongs to another Lua state");
  const std::string name(chunkName);
  detail::EntryGuard guard(core_);
  lua_State* L = core.L;
  if (!lua_checkstack(L, 3)) throw LuaError("stack overflow");
  const int base = lua_gettop(L);
  detail::StackReset reset(L, base);
  lua_pushcfunction(L, detail::MessageHandler);
  if (luaL_loadbufferx(L, chunk.data(), chunk.size(), name.c_str(), "t") != LUA_OK)
    throw LuaError(detail::ErrorText(L, -1));
  if (env) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, env->Ref().Id());
    // A main chunk's only upvalue is its _ENV.
    if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
  }
  if (lua_pcall(L, 0, LUA_MULTRET, base + 1) != LUA_OK) throw detail::ErrorFromHandler(L, -1);
  return detail::CollectValues(core, base + 2, lua_gettop(L) - base - 1);
}

void State::AddModuleLoader(ModuleLoader loader) {
  if (!loader) throw std::invalid_argument("empty module loader");
  RequireOpen().loaders.push_back(std::move(loader));
}

} // namespace engine::script
