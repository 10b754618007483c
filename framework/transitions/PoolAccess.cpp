/*
 * Routes spawning and returning through the pool service, with plain instantiation and destruction
 * as the fallback. The service is looked up at each call, so the choice follows what is registered
 * at that moment.
 */
#include "framework/transitions/PoolAccess.h"

#include <utility>

#include "engine/core/SceneManager.h"
#include "engine/templates/Templates.h"
#include "engine/tween/ValueTween.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"

namespace framework {

engine::GameObject* SpawnFromPool(const engine::TemplateRef& prefab) {
  if (!prefab) return nullptr;
  if (auto pool = ServiceLocator::GetService<IPoolService>()) return pool->Spawn(prefab);
  return engine::Templates::Instantiate(prefab);
}

void ReturnToPool(engine::GameObject* object) {
  if (!object) return;
  if (auto pool = ServiceLocator::GetService<IPoolService>()) {
    pool->Despawn(object);
    return;
  }
  engine::Destroy(object);
}

int ReturnToPoolLater(engine::Ref<engine::GameObject> object, float seconds) {
  // The lambda owns a handle, so an object destroyed during the wait reads as null and
  // ReturnToPool ignores it.
  return engine::ValueTween::DelayedCall(seconds, [object = std::move(object)] { ReturnToPool(object.Get()); }).Id();
}

} // namespace framework
