/*
 * Makes and takes back dialog objects through the pool service if one is registered at the time of
 * the call, and through the engine otherwise.
 */
#include "framework/dialogs/DialogPool.h"

#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/templates/Templates.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"

namespace framework {

engine::GameObject* SpawnDialogObject(const engine::TemplateRef& prefab) {
  if (!prefab) return nullptr;
  if (auto pool = ServiceLocator::GetService<IPoolService>()) {
    return pool->Spawn(prefab, engine::Vec3{}, engine::Quat::Identity());
  }
  // The same position and rotation as the pooled spawn gets, so a dialog starts out alike either
  // way.
  engine::InstantiateOptions options;
  options.position = engine::Vec3{};
  options.rotation = engine::Quat::Identity();
  return engine::Templates::Instantiate(*prefab, options);
}

void DespawnDialogObject(engine::GameObject* object) {
  if (!object) return;
  if (auto pool = ServiceLocator::GetService<IPoolService>()) {
    pool->Despawn(object);
    return;
  }
  engine::Destroy(object);
}

} // namespace framework
