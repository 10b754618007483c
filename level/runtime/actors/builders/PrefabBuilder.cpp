/*
 * Makes the spawned template instance the actor's own object, falling back to the base builder's
 * object when spawning yields none, then hands the actor's transform to a PrefabGraphic.
 */
#include "level/runtime/actors/builders/PrefabBuilder.h"

#include "level/runtime/actors/graphics/PrefabGraphic.h"

namespace level {

engine::GameObject* PrefabBuilder::CreateSceneObject(const std::string& id) {
  if (engine::GameObject* instance = SpawnActorTemplate(id, ResourcePath())) return instance;
  return ActorBuilder::CreateSceneObject(id);
}

IActorBuilder& PrefabBuilder::BuildGraphic() {
  if (engine::Transform* root = ActorTransform()) Actor()->SetGraphic(std::make_shared<PrefabGraphic>(root));
  return *this;
}

} // namespace level
