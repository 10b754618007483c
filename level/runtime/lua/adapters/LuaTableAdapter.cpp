/*
 * Passes table writes on to the interpreter table reference it holds, until Dispose releases that
 * reference.
 */
#include "level/runtime/lua/adapters/LuaTableAdapter.h"

#include <utility>

namespace level::lua::adapters {

LuaTableAdapter::LuaTableAdapter(engine::script::TableRef luaTable) : luaTable_(std::move(luaTable)) {}

void LuaTableAdapter::SetValue(engine::script::Value key, engine::script::Value value) { luaTable_.Set(key, value); }

void LuaTableAdapter::Dispose() { luaTable_.Release(); }

} // namespace level::lua::adapters
