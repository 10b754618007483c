#pragma once

#include <memory>

namespace engine {
class IRenderBackend;
class SceneLoader;
} // namespace engine

namespace engine::sdk {
class IAdsSdk;
}

namespace app {

// The game's scenes: "Boot" holds the game context (which lives on through every scene
// change) and the boot controller; "Gameplay" and "Menu" are where boot routes a new and a
// returning player. Until their own screens exist they show the placeholder home.
void RegisterGameScenes(engine::SceneLoader& loader, engine::IRenderBackend& backend,
                        std::shared_ptr<engine::sdk::IAdsSdk> adsSdk);

} // namespace app
