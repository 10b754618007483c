/*
 * Moves an object by the average world movement of the fingers that pass a filter. Each update
 * collects those fingers, measures the object's depth from the camera and converts their screen
 * movement at that depth.
 */
#include "engine/input/DragTranslate.h"

#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "engine/input/Selectable.h"
#include "engine/render/Camera.h"

namespace engine {

void DragTranslate::SetRequiredSelectable(Selectable* selectable) {
  // The flag is kept apart from the reference so that a null or destroyed selectable blocks every
  // finger instead of lifting the requirement.
  requiresSelectable_ = true;
  requiredSelectable_ = selectable;
}

void DragTranslate::ClearRequiredSelectable() {
  requiresSelectable_ = false;
  requiredSelectable_.Reset();
}

std::vector<Finger*> DragTranslate::FilteredFingers() const {
  std::vector<Finger*> out;
  Fingers* fingers = Fingers::Current();
  if (fingers == nullptr) return out;
  const Selectable* selectable = requiredSelectable_.Get();
  // A selectable on its way out holds no finger any more.
  if (requiresSelectable_ && (selectable == nullptr || selectable->IsPendingDestroy())) return out;
  for (Finger* finger : fingers->ActiveFingers()) {
    if (!finger->down) continue;
    if (ignoreStartedOverGui_ && finger->startedOverGui) continue;
    if (ignoreIsOverGui_ && finger->isOverGui) continue;
    if (requiresSelectable_ && !selectable->IsSelectedBy(finger->index)) continue;
    out.push_back(finger);
  }
  return out;
}

float DragTranslate::Distance() const {
  const Camera* camera = camera_.Get();
  if (camera == nullptr) camera = Camera::Main();
  const Transform* self = GetTransform();
  if (camera == nullptr || self == nullptr) return 0.0f;
  const Transform* eye = camera->GetTransform();
  // Depth along the view direction, not straight-line distance: an offset of (3, 0, 4) with
  // forward (0, 0, 1) gives 4, not 5.
  return Vec3::Dot(self->Position() - eye->Position(), eye->Forward());
}

void DragTranslate::Update() {
  Transform* transform = GetTransform();
  if (transform == nullptr) return;
  const std::vector<Finger*> fingers = FilteredFingers();
  if (fingers.empty()) return;
  const float distance = Distance();
  Vec3 delta;
  for (const Finger* finger : fingers)
    delta += finger->GetWorldDelta(distance);
  // The early return on an empty list rules out a division by zero. Two fingers moving 2 and 4
  // along x shift the object by 3.
  delta = delta / static_cast<float>(fingers.size());
  if (delta == Vec3{}) return;
  transform->SetPosition(transform->Position() + delta);
}

} // namespace engine
