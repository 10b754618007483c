#pragma once

namespace engine {

// Registers the engine's own components (render and UI) with the template registry,
// under their type names, so shipped templates can author them. Safe to call again.
void RegisterEngineComponents();

} // namespace engine
