#pragma once

#include <memory>

#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/commands/waits/ITriggerWorld.h"
#include "level/runtime/world/World.h"

namespace level::mechanics {

// The trigger wait's view of the level world: a fresh ColliderCheck on the actor's object.
class WorldTriggers : public ITriggerWorld {
public:
  explicit WorldTriggers(level::WorldRef world) : world_(std::move(world)) {}
  std::shared_ptr<const IContactRecord> AddColliderCheck(const std::string& actorId) override;

private:
  level::WorldRef world_;
};

} // namespace level::mechanics
