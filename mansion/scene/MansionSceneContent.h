#pragma once

namespace engine {
class Scene;
}

namespace mansion {

// The mansion scene's objects: the camera under its rig (zoomed by the screens and
// following the mansion screen's camera point), the screen canvas carrying the scene
// presenter, and the MansionScene controller that enters it. The screens bring their
// own views and scenery.
void BuildMansionScene(engine::Scene& scene);

} // namespace mansion
