#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "level/runtime/actors/graphics/UIImageGraphic.h"

namespace level {

// An aiming overlay: a UI image whose alpha can change, over sprites that can be masked.
class AimGraphic : public UIImageGraphic {
public:
  AimGraphic(engine::Transform* root, engine::ui::Image* image) : UIImageGraphic(root, image) {}

  // Every sprite renderer on an active object under the root, the root's own included.
  void AllowMask(bool allow) override;
};

} // namespace level
