/*
 * Implements the script environment on one owned interpreter state, forwarding chunks and module
 * requests to it.
 */
#include "level/runtime/lua/adapters/LuaEnvAdapter.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/TypeName.h"

namespace level::lua::adapters {

// The global table is taken from luaEnv_, so luaEnv_ must stay declared before globalTable_:
// members are initialised in declaration order.
LuaEnvAdapter::LuaEnvAdapter()
    : luaEnv_(std::make_unique<engine::script::State>()),
      globalTable_(std::make_shared<LuaTableAdapter>(luaEnv_->Globals())) {}

// Close is therefore called again when Dispose was already called by hand.
LuaEnvAdapter::~LuaEnvAdapter() { Dispose(); }

std::vector<engine::script::Value> LuaEnvAdapter::DoString(std::string_view chunk, std::string_view chunkName,
                                                           ILuaTable* env) {
  if (!env) return luaEnv_->DoString(chunk, chunkName);
  // The exact type check is what justifies the static_cast below.
  if (typeid(*env) != typeid(LuaTableAdapter)) {
    throw std::invalid_argument("env must be the Lua bridge's own table adapter (LuaTableAdapter), not " +
                                engine::Demangle(typeid(*env).name()));
  }
  return luaEnv_->DoString(chunk, chunkName, &static_cast<LuaTableAdapter*>(env)->Table());
}

void LuaEnvAdapter::AddLoader(std::shared_ptr<IModuleLoader> loader) {
  if (!loader) throw std::invalid_argument("loader");
  // The callback shares ownership of the loader, so the caller may drop its own pointer. Load gets
  // the path by reference, so a rewritten name reaches the interpreter.
  luaEnv_->AddModuleLoader([loader = std::move(loader)](std::string& path) -> std::optional<std::string> {
    std::optional<std::vector<std::uint8_t>> bytes = loader->Load(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  });
}

void LuaEnvAdapter::Dispose() { luaEnv_->Close(); }

} // namespace level::lua::adapters
