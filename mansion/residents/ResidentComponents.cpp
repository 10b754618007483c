/*
 * Fills the global component registry so that templates can name the residents' types. The actor
 * and path components go in first, then the actors, the pet view and the states. The states are
 * afterwards handed to the actor framework as state types as well, under the same strings.
 */
#include "mansion/residents/ResidentComponents.h"

#include "actors/core/ActorComponents.h"
#include "engine/path/PathComponents.h"
#include "engine/templates/ComponentRegistry.h"
#include "mansion/residents/PetView.h"
#include "mansion/residents/Resident.h"
#include "mansion/residents/ResidentStates.h"

namespace mansion {
namespace {

// A name already present keeps its first entry. The check goes by the name alone, not by T.
template <class T> void Register(const char* name, engine::ComponentRegistry::ApplyFields<T> apply) {
  auto& registry = engine::ComponentRegistry::Global();
  if (!registry.Contains(name)) registry.Register<T>(name, std::move(apply));
}

} // namespace

void RegisterResidentComponents() {
  actors::RegisterActorComponents();
  engine::path::RegisterPathComponents();
  // Both actor types share Resident's reader, so a field added there is read for renters and pets
  // alike.
  Register<RenterActor>("RenterActor", &Resident::ReadFields);
  Register<PetActor>("PetActor", &Resident::ReadFields);
  Register<PetView>("PetView", &PetView::ReadFields);
  Register<IdleState>("IdleState", &IdleState::ReadFields);
  Register<SleepState>("SleepState", &SleepState::ReadFields);
  Register<MoveWaypointState>("MoveWaypointState", &MoveWaypointState::ReadFields);
  Register<PayRentDueState>("PayRentDueState", &PayRentDueState::ReadFields);
  actors::RegisterActorStateType<IdleState>("IdleState");
  actors::RegisterActorStateType<SleepState>("SleepState");
  actors::RegisterActorStateType<MoveWaypointState>("MoveWaypointState");
  actors::RegisterActorStateType<PayRentDueState>("PayRentDueState");
}

} // namespace mansion
