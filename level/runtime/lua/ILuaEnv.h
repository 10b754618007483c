#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/script/LuaValue.h"
#include "level/runtime/lua/ILuaTable.h"
#include "level/runtime/lua/IModuleLoader.h"

namespace level::lua {

// A script environment: runs chunks and resolves modules. Level code depends on this,
// not on the interpreter.
class ILuaEnv {
public:
  virtual ~ILuaEnv() = default;

  // The environment's global table, the same object on every call.
  virtual std::shared_ptr<ILuaTable> Global() const = 0;

  // Runs `chunk` under `chunkName` and returns the chunk's results. With `env`, the
  // chunk sees that table as its globals. Errors of the chunk come out as exceptions.
  virtual std::vector<engine::script::Value> DoString(std::string_view chunk, std::string_view chunkName,
                                                      ILuaTable* env = nullptr) = 0;

  // `require` in a script asks the loader for the module by name.
  virtual void AddLoader(std::shared_ptr<IModuleLoader> loader) = 0;

  // Releases the environment.
  virtual void Dispose() = 0;
};

} // namespace level::lua
