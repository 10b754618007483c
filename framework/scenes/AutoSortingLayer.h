#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace framework {

// Keeps its object's depth (z) in step with a vertical position, so that lower objects
// draw in front: z = the followed y - OffsetZ. The followed transform is FollowTarget,
// the parent with FollowParent on, else the object's own. A static layer is set once
// each time it is enabled; the others are refreshed by the SortingLayerUpdater after
// every frame while enabled.
class AutoSortingLayer : public engine::Component {
public:
  // Follow the parent from now on.
  void Follow() { followParrent_ = true; }
  void Refresh();
  // Called by the updater with the current game time.
  void Tick(float time);

  bool IsStatic() const { return static_; }
  void SetStatic(bool value) { static_ = value; }
  float UpdatePeriod() const { return updatePeriod_; }
  void SetUpdatePeriod(float seconds) { updatePeriod_ = seconds; }
  float OffsetZ() const { return offsetZ_; }
  void SetOffsetZ(float value) { offsetZ_ = value; }
  bool FollowParent() const { return followParrent_; }
  void SetFollowParent(bool value) { followParrent_ = value; }
  engine::Transform* FollowTarget() const { return followTrans_.Get(); }
  void SetFollowTarget(engine::Transform* target) { followTrans_ = target; }
  float LastTimeUpdate() const { return lastTimeUpdate_; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  bool static_ = false;
  // Kept for authored data; the depth is refreshed on every tick.
  float updatePeriod_ = 0.1f;
  float offsetZ_ = 0;
  bool followParrent_ = false;
  engine::Ref<engine::Transform> followTrans_;
  engine::Ref<engine::Transform> trans_;
  float lastTimeUpdate_ = 0;
};

} // namespace framework
