/*
 * Answers where the arrow points and fills the view's two transforms from its template.
 */
#include "level/mechanics/aim/AimView.h"

#include "engine/templates/ComponentRegistry.h"

namespace level::mechanics {

engine::Vec3 AimView::GetTargetPosition() const {
  // Tries the aim point, then the pivot, then the zero vector, so a destroyed transform is never
  // dereferenced.
  if (const engine::Transform* point = aimPoint_.Get()) return point->Position();
  const engine::Transform* origin = origin_.Get();
  return origin ? origin->Position() : engine::Vec3{};
}

void AimView::Register() {
  engine::RegisterComponent<AimView>("AimView", [](AimView& view, engine::ComponentFields& fields) {
    engine::Ref<engine::Transform> origin;
    // A field that cannot be read leaves the reference as it was.
    if (fields.Read("origin", origin)) view.origin_ = origin;
    engine::Ref<engine::Transform> aimPoint;
    if (fields.Read("aimPoint", aimPoint)) view.aimPoint_ = aimPoint;
  });
}

} // namespace level::mechanics
