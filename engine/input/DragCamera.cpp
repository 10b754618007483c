/*
 * Turns finger movement into an opposite shift of the object in x and y, once per update; z is
 * left alone. When no finger counts, the position stays as it is and isn't clamped either.
 */
#include "engine/input/DragCamera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "engine/render/Camera.h"

namespace engine {

void DragCamera::Update() {
  Fingers* fingers = Fingers::Current();
  Transform* transform = GetTransform();
  if (fingers == nullptr || transform == nullptr) return;
  const Camera* camera = Camera::Main();
  // Depth of the world origin from this object along the main camera's forward: at (0, 0, -10)
  // with forward (0, 0, 1) it is 10.
  const float distance = camera ? Vec3::Dot(-transform->Position(), camera->GetTransform()->Forward()) : 0.0f;
  Vec3 delta;
  int count = 0;
  for (const Finger* finger : fingers->ActiveFingers()) {
    if (!finger->down || finger->startedOverGui) continue;
    delta += finger->GetWorldDelta(distance);
    ++count;
  }
  if (count == 0) return;
  delta = delta / static_cast<float>(count);
  Vec3 position = transform->Position() - Vec3{delta.x, delta.y, 0};
  if (min_.x < max_.x) position.x = std::min(std::max(position.x, min_.x), max_.x);
  if (min_.y < max_.y) position.y = std::min(std::max(position.y, min_.y), max_.y);
  transform->SetPosition(position);
}

} // namespace engine
