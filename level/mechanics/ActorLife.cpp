/*
 * Answers whether an actor is still usable, asking the world first and the scene object second.
 */
#include "level/mechanics/ActorLife.h"

#include "engine/core/GameObject.h"

namespace level::mechanics {

bool StillInLevel(const level::WorldRef& world, const std::shared_ptr<level::IActor>& actor) noexcept {
  if (!actor || !world) return false;
  try {
    const auto held = world.Lock();
    // Comparing pointers rejects another actor that now holds the same id.
    if (!held || !held->HasActor(actor->Id()) || held->FindActor(actor->Id()) != actor) return false;
  } catch (...) {
    return false; // the level is gone
  }
  const engine::GameObject* object = actor->SceneObject();
  return object != nullptr && !object->IsPendingDestroyInHierarchy() && object->ActiveInHierarchy();
}

} // namespace level::mechanics
