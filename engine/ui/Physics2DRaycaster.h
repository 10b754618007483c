#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine::ui {

// Lets touches reach scene objects through their 2D colliders, seen through the camera on its
// own object: the event system sends pointer events to the collider's object when no UI
// graphic is under the finger. Such hits do not count as over the GUI. Only enabled raycasters
// on active objects with a camera take part.
class Physics2DRaycaster : public Component {
public:
  Physics2DRaycaster() = default;
  ~Physics2DRaycaster() override;

  // The object of the 2D collider under a screen point, or null.
  GameObject* Raycast(Vec2 screen) const;

  // In the order they were enabled.
  static std::vector<Physics2DRaycaster*> Live();
  // The first live raycaster's hit, or null.
  static GameObject* RaycastAll(Vec2 screen);

protected:
  void OnEnable() override;
  void OnDisable() override;
};

} // namespace engine::ui
