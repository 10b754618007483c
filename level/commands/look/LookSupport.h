#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/world/World.h"

namespace level::commands::look {

// The actor registered under `id`. An unknown id fails the run right here, after the
// world's "Actor id not found: " error.
std::shared_ptr<level::IActor> RequireActor(const std::shared_ptr<level::World>& world, const std::string& id);

// The first T on the actor's object or its active descendants (the object first, then
// depth first); null when there is none.
template <class T> T* FirstInActor(level::IActor& actor) {
  engine::GameObject* object = actor.SceneObject();
  return object ? object->GetComponentInChildren<T>() : nullptr;
}

} // namespace level::commands::look
