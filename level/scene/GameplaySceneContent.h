#pragma once

#include "engine/core/Component.h"

namespace engine {
class Scene;
}

namespace level {

// A burst of stars from its object's centre that spreads and fades: the win effect.
class WinBurst : public engine::Component {
public:
  float speed = 3.0f;
  float duration = 1.2f;

protected:
  void OnEnable() override;
  void Update() override;

private:
  float age_ = 0;
};

// Puts the gameplay scene together: the camera rig with the transition effect, the world
// view, the overlay canvas with the caption, the replay button and the loading cover, and
// the scene controller with its presenter and templates.
void BuildGameplayScene(engine::Scene& scene);

} // namespace level
