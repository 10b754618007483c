#pragma once

#include "engine/core/GameObject.h"
#include "engine/templates/Template.h"

namespace framework {

// Dialog objects come from the registered pool service at the origin with no rotation;
// without one they are made straight from the template. Null when nothing was made.
engine::GameObject* SpawnDialogObject(const engine::TemplateRef& prefab);
// Back to the registered pool service; destroyed when there is none.
void DespawnDialogObject(engine::GameObject* object);

} // namespace framework
