/*
 * Sets an object's z from a followed y through Refresh, either once on enable or on each tick from
 * the updater.
 */
#include "framework/scenes/AutoSortingLayer.h"

#include "engine/core/Math.h"
#include "framework/scenes/SortingLayerUpdater.h"

namespace framework {

void AutoSortingLayer::OnEnable() {
  if (static_) {
    Refresh();
  } else {
    SortingLayerUpdater::Add(*this);
  }
}

void AutoSortingLayer::OnDisable() {
  // Also when it became static while registered: a disabled layer is never ticked.
  SortingLayerUpdater::Remove(*this);
}

void AutoSortingLayer::Refresh() {
  trans_ = GetTransform();
  engine::Transform* own = trans_.Get();
  if (!own) return;
  // Read again on each refresh, so a reparented object follows its new parent; this replaces a
  // target given through SetFollowTarget.
  if (followParrent_) followTrans_ = own->Parent();
  engine::Transform* source = followTrans_ ? followTrans_.Get() : own;
  const engine::Vec3 position = own->Position();
  // With a followed y of 3 and an offset of 0.5, z becomes 2.5.
  own->SetPosition({position.x, position.y, source->Position().y - offsetZ_});
}

void AutoSortingLayer::Tick(float time) {
  lastTimeUpdate_ = time;
  Refresh();
}

} // namespace framework
