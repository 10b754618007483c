#pragma once

namespace level {

// Describes the command factory and the commands to the Lua binding, once per process
// and before any script runs (the gameplay scene calls it when it enters; calling it
// again is harmless). Scripts reach exactly what is listed there: the factory's command
// methods and the commands' Execute, Undo, Cancel and chain methods; never the context,
// the world or the services.
void RegisterLevelLuaBindings();

} // namespace level
