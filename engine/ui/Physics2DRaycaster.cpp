/*
 * Keeps a list of enabled raycasters and turns a screen point into the object whose 2D collider
 * lies there. OnEnable adds to the list, while OnDisable and the destructor take the raycaster
 * out. RaycastAll walks a copy of the list in order and stops at the first hit.
 */
#include "engine/ui/Physics2DRaycaster.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

namespace engine::ui {
namespace {

std::vector<Physics2DRaycaster*>& Registry() {
  static std::vector<Physics2DRaycaster*> live;
  return live;
}

} // namespace

Physics2DRaycaster::~Physics2DRaycaster() { std::erase(Registry(), this); }

void Physics2DRaycaster::OnEnable() {
  auto& live = Registry();
  // The search keeps a raycaster from being listed twice.
  if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void Physics2DRaycaster::OnDisable() { std::erase(Registry(), this); }

std::vector<Physics2DRaycaster*> Physics2DRaycaster::Live() { return Registry(); }

GameObject* Physics2DRaycaster::Raycast(Vec2 screen) const {
  const Camera* camera = Owner()->GetComponent<Camera>();
  Physics2D* physics = Physics2D::Current();
  if (camera == nullptr || physics == nullptr) return nullptr;
  const Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  // The query is flat, so the depth of the world point is dropped.
  Collider2D* collider = physics->OverlapPoint(world.xy());
  return collider ? collider->Owner() : nullptr;
}

GameObject* Physics2DRaycaster::RaycastAll(Vec2 screen) {
  for (Physics2DRaycaster* raycaster : Live()) {
    if (!raycaster->IsActiveAndEnabled()) continue;
    if (GameObject* hit = raycaster->Raycast(screen)) return hit;
  }
  return nullptr;
}

} // namespace engine::ui
