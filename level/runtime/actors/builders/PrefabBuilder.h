#pragma once

#include "level/runtime/actors/builders/ActorBuilder.h"

namespace level {

// The template instance itself is the actor's object (it keeps the instance's name), and its
// sprites are the graphic. Without a template the actor gets a bare object named by its id.
class PrefabBuilder final : public ActorBuilder {
public:
  PrefabBuilder() : ActorBuilder("Prefab") {}

  IActorBuilder& BuildGraphic() override;

protected:
  engine::GameObject* CreateSceneObject(const std::string& id) override;
};

} // namespace level
