#pragma once

#include <memory>

namespace engine {
class SceneLoader;
} // namespace engine

namespace engine::sdk {
class IAdsSdk;
}

namespace app {

// The game's scenes: "Boot" holds the game context (which lives on through every scene
// change) and the boot controller; "Gameplay" (level play) and "Menu" (the home screen) are
// where boot routes a new and a returning player; "Mansion" is the mansion scene.
void RegisterGameScenes(engine::SceneLoader& loader, std::shared_ptr<engine::sdk::IAdsSdk> adsSdk);

} // namespace app
