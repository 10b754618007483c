/*
 * Passes a waypoint path on to the pet's mover and fills the two component slots from template
 * fields; without a mover the path is silently ignored.
 */
#include "mansion/residents/PetView.h"

#include "engine/templates/ComponentFields.h"

namespace mansion {

void PetView::SetPathManager(engine::path::WaypointPath* path) {
  if (engine::path::WaypointMover* mover = Mover()) mover->SetPath(path);
}

void PetView::ReadFields(PetView& view, engine::ComponentFields& fields) {
  (void)view.skeletonAnimation_.Read(fields, "skeletonAnimation");
  (void)view.mover_.Read(fields, "mover");
}

} // namespace mansion
