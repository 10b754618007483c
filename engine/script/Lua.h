#pragma once

// The Lua binding: sandboxed states, values, and C++ classes described to scripts.
#include "engine/script/LuaClass.h"
#include "engine/script/LuaError.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaValue.h"
