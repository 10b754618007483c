#pragma once

namespace mansion {

// Registers the residents with the template registry, with the actor framework's and the
// path components they stand on (safe to call again): "RenterActor" and "PetActor"
// (Resident::ReadFields), "PetView", "IdleState", "SleepState", "MoveWaypointState" and
// "PayRentDueState" (each its ReadFields). The states can be an actor's "startingState".
void RegisterResidentComponents();

} // namespace mansion
