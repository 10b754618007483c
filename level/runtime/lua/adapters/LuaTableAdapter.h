#pragma once

#include "engine/script/LuaValue.h"
#include "level/runtime/lua/ILuaTable.h"

namespace Kelvra::Lua::Adapters {

// ILuaTable over one table of the interpreter.
class LuaTableAdapter : public ILuaTable {
public:
  explicit LuaTableAdapter(engine::lua::TableRef luaTable);

  const engine::lua::TableRef& Table() const { return luaTable_; }

  // Throws std::logic_error once the table is released or its environment is gone.
  void SetValue(engine::lua::Value key, engine::lua::Value value) override;
  void Dispose() override;

private:
  engine::lua::TableRef luaTable_;
};

} // namespace Kelvra::Lua::Adapters
