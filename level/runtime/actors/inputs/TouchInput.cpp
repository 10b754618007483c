/*
 * Turns touch selection on an actor's graphic object into the input's own events by adding and
 * removing engine components. Activation wires a new selectable to the two event lists, and
 * deactivation undoes that wiring before it destroys the components.
 */
#include "level/runtime/actors/inputs/TouchInput.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Finger.h"
#include "engine/physics/BoxCollider2D.h"

namespace level {

bool TouchInput::IsSelected() const {
  const engine::Selectable* selectable = selectable_.Get();
  return selectable != nullptr && selectable->IsSelected();
}

void TouchInput::SetActive(bool active) {
  // Set before the object check, so IsActive reports the last request even when there is no
  // object.
  isActive_ = active;
  engine::GameObject* object = graphicObject_.Get();
  if (object == nullptr) return;
  // Lookups skip components waiting for their deferred destroy, so switching off and on in
  // one frame gives a fresh collider and selectable.
  if (active) {
    if (object->GetComponent<engine::BoxCollider2D>() == nullptr) {
      if (auto* collider = object->AddComponent<engine::BoxCollider2D>()) collider->SetIsTrigger(true);
    }
    if (object->GetComponent<engine::Selectable>() != nullptr) return;
    engine::Selectable* selectable = object->AddComponent<engine::Selectable>();
    if (selectable == nullptr) return;
    selectable->SetDeselectOnUp(true);
    selectable_ = selectable;
    selectedSubscription_ = selectable->OnSelected.Subscribe([this](engine::Finger&) { onSelected_.Raise(); });
    deselectedSubscription_ = selectable->OnDeselected.Subscribe([this] { onDeselected_.Raise(); });
    return;
  }
  selectedSubscription_.Reset();
  deselectedSubscription_.Reset();
  // Cleared at once because the destroy is deferred: IsSelected is false from here on, not only
  // when the component goes.
  selectable_.Reset();
  if (auto* selectable = object->GetComponent<engine::Selectable>()) engine::Destroy(selectable);
  if (auto* collider = object->GetComponent<engine::BoxCollider2D>()) engine::Destroy(collider);
}

} // namespace level
