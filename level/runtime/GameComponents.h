#pragma once

namespace level {

// Every component type that object templates may name, from the engine up to the level
// runtime. Safe to call more than once.
void RegisterGameComponents();

} // namespace level
