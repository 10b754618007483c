#pragma once

namespace engine {
class IRenderBackend;
class Scene;
} // namespace engine

namespace app {

// A camera and a few coloured shapes built in code, so a fresh window shows the frame
// loop running before any content is loaded. Needs the renderer to exist.
void BuildPlaceholderScene(engine::Scene& scene, engine::IRenderBackend& backend);

} // namespace app
