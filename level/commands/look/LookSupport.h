#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/world/World.h"

namespace level::commands::look {

// The first T on the actor's object or its active descendants (the object first, then
// depth first); null when there is none.
template <class T> T* FirstInActor(level::IActor& actor) {
  engine::GameObject* object = actor.SceneObject();
  return object ? object->GetComponentInChildren<T>() : nullptr;
}

} // namespace level::commands::look
