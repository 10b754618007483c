/*
 * Puts a resident on a waypoint path in a paused state and reads its template fields on top of the
 * actor's.
 */
#include "mansion/residents/Resident.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/templates/ComponentFields.h"

namespace mansion {

void Resident::SetPathManager(engine::path::WaypointPath* path) {
  engine::path::WaypointMover* mover = Mover();
  if (!mover) {
    engine::Log::Warning("Resident " + Owner()->Name() + " has no waypoint mover to put on a path");
    return;
  }
  mover->SetPath(path);
  // The pause depends on a successful start; if StartMove answers false, the mover keeps the path
  // but is not paused here.
  if (mover->StartMove()) mover->Pause(engine::path::WaypointMover::Forever);
}

void Resident::ReadFields(Resident& resident, engine::ComponentFields& fields) {
  actors::Actor::ReadFields(resident, fields);
  (void)resident.mover_.Read(fields, "mover");
}

} // namespace mansion
