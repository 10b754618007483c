#include "level/runtime/lua/adapters/LuaTableAdapter.h"

#include <utility>

namespace Kelvra::Lua::Adapters {

LuaTableAdapter::LuaTableAdapter(engine::lua::TableRef luaTable) : luaTable_(std::move(luaTable)) {}

void LuaTableAdapter::SetValue(engine::lua::Value key, engine::lua::Value value) { luaTable_.Set(key, value); }

void LuaTableAdapter::Dispose() { luaTable_.Release(); }

} // namespace Kelvra::Lua::Adapters
