#pragma once

#include <utility>

#include "engine/script/LuaValue.h"

namespace level::lua {

// A table of a script environment that accepts values. A program object set here is
// seen by scripts as its bound class (engine::script::Class); a text becomes a Lua string.
class ILuaTable {
public:
  virtual ~ILuaTable() = default;

  template <class K, class V> void Set(K&& key, V&& value) {
    SetValue(engine::script::Value::From(std::forward<K>(key)), engine::script::Value::From(std::forward<V>(value)));
  }

  virtual void SetValue(engine::script::Value key, engine::script::Value value) = 0;
  // Releases the table reference.
  virtual void Dispose() = 0;
};

} // namespace level::lua
