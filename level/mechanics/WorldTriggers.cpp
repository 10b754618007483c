/*
 * Attaches a contact recorder to an actor's scene object and hands back its shared record, or null
 * without a world, actor or object.
 */
#include "level/mechanics/WorldTriggers.h"

#include "engine/core/GameObject.h"
#include "level/mechanics/ColliderCheck.h"

namespace level::mechanics {

std::shared_ptr<const IContactRecord> WorldTriggers::AddColliderCheck(const std::string& actorId) {
  if (!world_) return nullptr;
  auto actor = world_->FindActor(actorId); // logs an unknown id
  engine::GameObject* object = actor ? actor->SceneObject() : nullptr;
  if (object == nullptr) return nullptr;
  // Each call adds a new component with its own, still empty record.
  return object->AddComponent<ColliderCheck>()->SharedRecord();
}

} // namespace level::mechanics
