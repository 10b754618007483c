#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/LuaError.h"
#include "engine/script/LuaValue.h"

struct lua_State;

namespace engine::script {

// Enough for any honest script many times over; what goes past it loops for ever or
// hoards memory, and would otherwise hang the game or take the machine's memory.
inline constexpr std::uint64_t kMaxInstructionsPerCall = 100'000'000;
inline constexpr std::size_t kMaxMemoryBytes = std::size_t{64} << 20;

// What one state may use. Each call from C++ into the state (a chunk, a callback, a
// table access) may run `instructionsPerCall` VM instructions, counted together with the
// calls that it makes in turn and with the work bound methods charge for it; past that
// the script fails with "script ran too long" at its next instruction, and keeps failing
// until the call has returned. The count is of instructions, not of time, so a run is the
// same on every machine. `memoryBytes` bounds everything the state holds; an allocation
// past it fails as Lua's own "not enough memory".
struct Limits {
  std::uint64_t instructionsPerCall = kMaxInstructionsPerCall;
  std::size_t memoryBytes = kMaxMemoryBytes;
};

// Counts `units` of work that a bound method does on behalf of the script now running
// against that call's instruction budget, so that a cheap script call cannot buy work
// that outlasts the watchdog. Throws std::runtime_error ("script ran too long") once the
// budget is spent; outside any script it does nothing.
void ChargeRunningScript(std::uint64_t units);

// One sandboxed Lua 5.4 interpreter. Scripts get the base library (without dofile and
// loadfile, with load limited to text chunks, and with setmetatable refusing a __gc
// field: Lua runs finalizers where no watchdog can stop them), string, table, math, utf8
// and coroutine. There is no io, os, debug or package; `require` asks the loaders added with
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

  explicit State(Limits limits = {});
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

} // namespace engine::script
