/*
 * Readies a resident for its path, leaving the change to idle for last so that the state is
 * requested on a resident that already has its path and place.
 */
#include "mansion/residents/ResidentSpawner.h"

#include "actors/core/TeamModel.h"
#include "engine/core/Transform.h"
#include "mansion/residents/ResidentStates.h"

namespace mansion {

void PlaceResident(Resident& resident, engine::path::WaypointPath& path, const std::string& id) {
  resident.InitializeActor(actors::TeamModel::NullModel());
  resident.SetPathManager(&path);
  resident.SetId(id);
  engine::Transform* transform = resident.GetTransform();
  (void)transform->SetParent(path.GetTransform()); // a path is never below its resident
  // Follows the parenting, so the new parent cannot move the resident off the waypoint.
  transform->SetPosition(path.WaypointPosition(0));
  resident.ChangeState<IdleState>();
}

} // namespace mansion
