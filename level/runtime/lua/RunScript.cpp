/*
 * Runs a script chunk and turns an exception from it into a logged error and a false result.
 */
#include "level/runtime/lua/RunScript.h"

#include "engine/core/Log.h"
#include "engine/script/LuaError.h"

namespace level::lua {

std::string ScriptErrorText(const std::exception& error) {
  std::string text = error.what();
  text += '\n';
  // The pointer cast gives null for other exception types, so their text ends after the newline.
  if (const auto* lua = dynamic_cast<const engine::script::LuaError*>(&error)) text += lua->Traceback();
  return text;
}

bool RunScript(ILuaEnv& env, std::string_view chunk, std::string_view chunkName) {
  try {
    // The chunk's return values are dropped.
    env.DoString(chunk, chunkName);
    return true;
  } catch (const std::exception& error) {
    engine::Log::Error(ScriptErrorText(error));
    return false;
  }
}

} // namespace level::lua
