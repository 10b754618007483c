#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "level/runtime/lua/ILuaEnv.h"

namespace level::lua {

// How an error that came out of a script is logged: its message, "\n" and the script's
// stack trace (empty for errors that carry none).
std::string ScriptErrorText(const std::exception& error);

// Runs `chunk` with DoString (no env table) and logs, at error level, whatever error
// comes out; false when one did. What the chunk built before failing stays.
bool RunScript(ILuaEnv& env, std::string_view chunk, std::string_view chunkName);

} // namespace level::lua
