#pragma once

namespace engine {
class Scene;
}

namespace game {

class BootScene;

// The boot scene's own objects: the BootScene controller and its BootPresenter. The game
// context that enters it is made beside them by whoever builds the scene.
BootScene& BuildBootScene(engine::Scene& scene);

} // namespace game
