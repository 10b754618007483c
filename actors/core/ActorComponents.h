#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace actors {

// Registers the actor framework's components with the template registry (safe to call
// again), each under its class name with its ReadFields: the actor, its engines, the
// statuses, thresholds and placements, the target queries, the hit effects and the arena.
void RegisterActorComponents();

// State classes that templates may name as an actor's "startingState".
void RegisterActorStateType(std::string name, std::type_index type);
template <class T> void RegisterActorStateType(std::string name) {
  RegisterActorStateType(std::move(name), std::type_index(typeid(T)));
}
std::optional<std::type_index> FindActorStateType(std::string_view name);

} // namespace actors
