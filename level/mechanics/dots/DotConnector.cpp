/*
 * Puts a touch circle on the dot's object and passes its selection on as OnSelected, with the dot
 * itself as the argument.
 */
#include "level/mechanics/dots/DotConnector.h"

#include "engine/core/GameObject.h"
#include "engine/input/Selectable.h"

namespace level::mechanics {

void DotConnector::BuildDot(int pairId, bool start) {
  pairId_ = pairId;
  start_ = start;
  collider_ = Owner()->AddComponent<engine::CircleCollider2D>();
  auto* selectable = Owner()->AddComponent<engine::Selectable>();
  selectable->SetDeselectOnUp(true);
  // The handler holds a Ref and tests it, so an event after the dot is gone does nothing.
  engine::Ref<DotConnector> self(this);
  selected_ = selectable->OnSelected.Subscribe([self](engine::Finger&) {
    if (DotConnector* dot = self.Get()) dot->OnSelected.Invoke(*dot);
  });
}

void DotConnector::Complete() {
  if (engine::CircleCollider2D* collider = collider_.Get()) collider->SetEnabled(false);
}

// False before BuildDot, when there is no circle yet, and after Complete.
bool DotConnector::Selectable() const {
  const engine::CircleCollider2D* collider = collider_.Get();
  return collider != nullptr && collider->Enabled();
}

} // namespace level::mechanics
