#pragma once

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace screens {

// 6.4 units above and below the centre: one unit is 100 reference pixels.
inline constexpr float kSceneOrthographicSize = 6.4f;

// The main camera of a screen scene, under a rig that the mansion screen zooms and moves,
// with the screen transition that covers and uncovers scene changes.
void AddSceneCameraRig(engine::Scene& scene, engine::Color background);

} // namespace screens
