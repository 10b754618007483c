#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "level/mechanics/MechanicsNamespace.h"

namespace level::mechanics {

// The arrow of an aim actor's template: `origin` is the pivot the sweep turns and the bullet
// leaves from, `aimPoint` a point on the arrow that gives its direction.
class AimView : public engine::Component {
public:
  // Registers "AimView" (fields "origin", "aimPoint", paths under the template).
  static void Register();

  engine::Transform* GetOrigin() const { return origin_.Get(); }
  // The aim point's world position; the origin's when the template has none.
  engine::Vec3 GetTargetPosition() const;

  void SetOrigin(engine::Transform* origin) { origin_ = origin; }
  void SetAimPoint(engine::Transform* aimPoint) { aimPoint_ = aimPoint; }

private:
  engine::Ref<engine::Transform> origin_;
  engine::Ref<engine::Transform> aimPoint_;
};

} // namespace level::mechanics
