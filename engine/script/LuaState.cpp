#include "engine/script/LuaState.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "engine/script/LuaInternal.h"

namespace engine::lua {
namespace detail {

// ---- Core ------------------------------------------------------------------------------

Core::~Core() { CloseNow(); }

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

EntryGuard::EntryGuard(std::shared_ptr<Core> core) : core_(std::move(core)) { ++core_->depth; }

EntryGuard::~EntryGuard() {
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

State::State() : core_(std::make_shared<detail::Core>()) {
  lua_State* L = luaL_newstate();
  if (!L) throw std::bad_alloc();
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

} // namespace engine::lua
