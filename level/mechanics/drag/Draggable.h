#pragma once

#include "engine/core/Math.h"
#include "engine/input/DragTranslate.h"
#include "level/mechanics/MechanicsNamespace.h"

namespace level::mechanics {

// What AllowDrag puts on an actor's object: the fingers that selected the actor move it,
// and a locked axis stays at the value the object had when this component woke, whatever
// moved it since (a finger, a tween, another command).
class Draggable : public engine::DragTranslate {
public:
  Draggable() = default;

  bool LockX() const { return lockX_; }
  void SetLockX(bool lock) { lockX_ = lock; }
  bool LockY() const { return lockY_; }
  void SetLockY(bool lock) { lockY_ = lock; }
  engine::Vec3 StartingPos() const { return startingPos_; }

  // Only a finger that selected the first selectable found on this object or below it drags
  // it. When that selectable goes (the actor's input switched off and on again), the next
  // one found there takes its place; while there is none, no finger drags it.
  void FollowOwnSelectable();

  // Registers "Draggable" (fields "lockX", "lockY") with the template registry.
  static void Register();

protected:
  void Awake() override;
  void Update() override;

private:
  void FindOwnSelectable();

  bool lockX_ = false;
  bool lockY_ = false;
  bool followOwnSelectable_ = false;
  engine::Vec3 startingPos_;
};

} // namespace level::mechanics
