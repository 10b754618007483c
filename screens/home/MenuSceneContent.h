#pragma once

namespace engine {
class Scene;
}

namespace screens {

// The menu scene's objects: the camera with the scene's transition effect, the screen
// canvas carrying the menu's scene presenter, and the game::MenuScene controller that
// enters it.
void BuildMenuScene(engine::Scene& scene);

} // namespace screens
