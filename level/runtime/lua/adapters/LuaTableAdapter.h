#pragma once

#include "engine/script/LuaValue.h"
#include "level/runtime/lua/ILuaTable.h"

namespace level::lua::adapters {

// ILuaTable over one table of the interpreter.
class LuaTableAdapter : public ILuaTable {
public:
  explicit LuaTableAdapter(engine::script::TableRef luaTable);

  const engine::script::TableRef& Table() const { return luaTable_; }

  // Throws std::logic_error once the table is released or its environment is gone.
  void SetValue(engine::script::Value key, engine::script::Value value) override;
  void Dispose() override;

private:
  engine::script::TableRef luaTable_;
};

} // namespace level::lua::adapters
