/*
 * Drags an object through the base class and then corrects the result: the base Update moves it,
 * and locked axes are put back to the position stored in Awake. When told to follow its own
 * selectable, it also checks before the move that the one it holds is still usable and looks for
 * another if not.
 */
#include "level/mechanics/drag/Draggable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Selectable.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"

namespace level::mechanics {

void Draggable::FollowOwnSelectable() {
  followOwnSelectable_ = true;
  FindOwnSelectable();
}

void Draggable::FindOwnSelectable() {
  engine::GameObject* owner = Owner();
  SetRequiredSelectable(owner ? owner->GetComponentInChildren<engine::Selectable>() : nullptr);
}

void Draggable::Awake() {
  engine::DragTranslate::Awake();
  if (const engine::Transform* transform = GetTransform()) startingPos_ = transform->Position();
}

void Draggable::Update() {
  if (followOwnSelectable_) {
    const engine::Selectable* held = RequiredSelectable();
    // A destroyed component lasts until the end of the frame, so a pointer that is not null may
    // already be on its way out.
    if (held == nullptr || held->IsPendingDestroy()) FindOwnSelectable();
  }
  engine::DragTranslate::Update();
  if (!lockX_ && !lockY_) return;
  engine::Transform* transform = GetTransform();
  if (transform == nullptr) return;
  engine::Vec3 position = transform->Position();
  // With y locked and a start at y = 2, a drag to (5, 3) ends at (5, 2).
  if (lockX_) position.x = startingPos_.x;
  if (lockY_) position.y = startingPos_.y;
  if (position != transform->Position()) transform->SetPosition(position);
}

void Draggable::Register() {
  engine::RegisterComponent<Draggable>("Draggable", [](Draggable& draggable, engine::ComponentFields& fields) {
    bool lock = false;
    // The setter runs just when Read succeeds, so a field that was not read leaves its lock alone
    // and lockX's value never reaches lockY.
    if (fields.Read("lockX", lock)) draggable.SetLockX(lock);
    if (fields.Read("lockY", lock)) draggable.SetLockY(lock);
  });
}

} // namespace level::mechanics
