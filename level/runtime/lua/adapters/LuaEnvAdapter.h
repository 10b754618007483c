#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/script/LuaState.h"
#include "level/runtime/lua/ILuaEnv.h"
#include "level/runtime/lua/adapters/LuaTableAdapter.h"

namespace level::lua::adapters {

// ILuaEnv over one sandboxed interpreter state, created here and owned. Each level run
// makes a new one, so nothing a script keeps in its globals reaches the next run.
class LuaEnvAdapter : public ILuaEnv {
public:
  LuaEnvAdapter();
  ~LuaEnvAdapter() override;
  LuaEnvAdapter(const LuaEnvAdapter&) = delete;
  LuaEnvAdapter& operator=(const LuaEnvAdapter&) = delete;

  std::shared_ptr<ILuaTable> Global() const override { return globalTable_; }

  // `env` must be exactly a LuaTableAdapter of this environment: any other type (one
  // derived from it too) raises std::invalid_argument naming that type, and nothing runs.
  // Script errors come out as engine::script::LuaError, uncaught and unlogged.
  std::vector<engine::script::Value> DoString(std::string_view chunk, std::string_view chunkName,
                                              ILuaTable* env = nullptr) override;

  void AddLoader(std::shared_ptr<IModuleLoader> loader) override;

  // Releases the interpreter; the global table adapter goes inert with it. Callbacks the
  // scripts handed out do nothing from now on.
  void Dispose() override;

private:
  std::unique_ptr<engine::script::State> luaEnv_;
  std::shared_ptr<LuaTableAdapter> globalTable_;
};

} // namespace level::lua::adapters
