#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/LuaError.h"
#include "engine/script/LuaValue.h"

struct lua_State;

namespace engine::lua {

// One sandboxed Lua 5.4 interpreter. Scripts get the base library (without dofile and
// loadfile, and with load limited to text chunks), string, table, math, utf8 and
// coroutine. There is no io, os, debug or package; `require` asks the loaders added with
// AddModuleLoader, in order, and nothing else: no search path, no file system, no C
// modules. A module runs once; later requires answer what it returned.
//
// Closing the state (Close or the destructor) makes every Reference, TableRef and Lua
// callback of it inert: callbacks then do nothing. A state closed while one of its
// scripts is running is torn down when that call returns. Main thread only.
class State {
public:
  // Answers the text of the module that `path` names, or nothing when it has no such
  // module. It may rewrite `path` to the name it found, which then names the chunk.
  using ModuleLoader = std::function<std::optional<std::string>(std::string& path)>;

  State();
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  void Close();
  bool IsOpen() const;

  // The globals table, the same reference on every call.
  TableRef Globals();

  // Runs `chunk` (text only) under `chunkName` and returns what it returns. With `env`,
  // the chunk sees that table as its globals. A syntax or runtime error is thrown as
  // LuaError with the script's stack trace; a closed state throws std::logic_error, an
  // env of another state std::invalid_argument.
  std::vector<Value> DoString(std::string_view chunk, std::string_view chunkName, const TableRef* env = nullptr);

  void AddModuleLoader(ModuleLoader loader);

  // The interpreter itself, for diagnostics and tests; null once closed.
  lua_State* Raw() const;

private:
  detail::Core& RequireOpen() const;

  std::shared_ptr<detail::Core> core_;
  TableRef globals_;
};

} // namespace engine::lua
