#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/templates/Template.h"

namespace framework {

// Spawned by the registered pool service; made straight from the template when no pool
// service is registered. Null when nothing could be made.
engine::GameObject* SpawnFromPool(const engine::TemplateRef& prefab);

// Handed back to the registered pool service; destroyed when none is registered. A dead
// handle is ignored.
void ReturnToPool(engine::GameObject* object);

// The same `seconds` of game time from the next frame, unless the object is gone by then.
// The answer is the delayed call's id, for ValueTween::Cancel.
int ReturnToPoolLater(engine::Ref<engine::GameObject> object, float seconds);

} // namespace framework
