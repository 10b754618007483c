#pragma once

#include <string>

#include "engine/script/LuaError.h"
#include "engine/script/LuaState.h"

namespace testsupport {

// The message of the error the chunk raises, or "" when it runs.
inline std::string ErrorOf(engine::script::State& state, const std::string& chunk) {
  try {
    state.DoString(chunk, "chunk");
  } catch (const engine::script::LuaError& e) {
    return e.what();
  }
  return "";
}

} // namespace testsupport
