#pragma once

#include <string>

#include "actors/core/Actor.h"
#include "engine/path/WaypointMover.h"
#include "engine/path/WaypointPath.h"
#include "engine/templates/AuthoredComponent.h"

namespace engine {
class ComponentFields;
}

namespace mansion {

// What renters and pets share: an actor that shows one sheet row and walks a waypoint path
// with the mover on its object. It overrides nothing of the actor.
class Resident : public actors::Actor {
public:
  // The sheet id of the renter or pet it shows; empty until SetId.
  const std::string& Id() const { return id_; }
  void SetId(std::string id) { id_ = std::move(id); }
  engine::path::WaypointMover* Mover() { return mover_.Get(); }
  void SetMover(engine::path::WaypointMover* mover) { mover_.Set(mover); }
  // Gives the mover the path, starts it there and pauses it at once with no time limit:
  // the resident stands still until its walk resumes the mover. Without a mover it is
  // logged and nothing happens.
  void SetPathManager(engine::path::WaypointPath* path);

  // The actor's fields and "mover" (object path of the WaypointMover, usually "").
  static void ReadFields(Resident& resident, engine::ComponentFields& fields);

protected:
  Resident() = default;

private:
  engine::AuthoredComponent<engine::path::WaypointMover> mover_;
  std::string id_;
};

// A housed renter (its id is the renter's sheet id).
class RenterActor : public Resident {};

// An unlocked pet (its id is the pet's sheet id).
class PetActor : public Resident {};

} // namespace mansion
