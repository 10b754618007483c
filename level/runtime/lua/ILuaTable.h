#pragma once

#include <utility>

#include "engine/script/LuaValue.h"

namespace Kelvra::Lua {

// A table of a script environment that accepts values. A program object set here is
// seen by scripts as its bound class (engine::lua::Class); a text becomes a Lua string.
class ILuaTable {
public:
  virtual ~ILuaTable() = default;

  template <class K, class V> void Set(K&& key, V&& value) {
    SetValue(engine::lua::Value::From(std::forward<K>(key)), engine::lua::Value::From(std::forward<V>(value)));
  }

  virtual void SetValue(engine::lua::Value key, engine::lua::Value value) = 0;
  // Releases the table reference.
  virtual void Dispose() = 0;
};

} // namespace Kelvra::Lua
