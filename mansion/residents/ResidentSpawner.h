#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/path/WaypointPath.h"
#include "engine/templates/Template.h"
#include "framework/pool/IPoolService.h"
#include "mansion/residents/Resident.h"

namespace mansion {

// Puts a resident on a path, in this order: a team (the shared neutral one), the path
// (started and paused at its first waypoint), the sheet id, under the path object at its
// first waypoint, and a change to IdleState, which it enters at its next frame step.
void PlaceResident(Resident& resident, engine::path::WaypointPath& path, const std::string& id);

// Spawns the template from the pool as a T (RenterActor or PetActor) and places it. Null
// (logged by the pool) when the template's instance is no T.
template <class T>
engine::Ref<T> SpawnResident(framework::IPoolService& pool, const engine::TemplateRef& prefab,
                             engine::path::WaypointPath& path, const std::string& id) {
  T* resident = pool.Spawn<T>(prefab);
  if (!resident) return {};
  PlaceResident(*resident, path, id);
  return engine::Ref<T>(resident);
}

} // namespace mansion
