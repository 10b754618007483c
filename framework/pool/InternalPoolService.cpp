/*
 * Forwards pool calls to the PoolManager, fetched anew for each call. Instance() makes the manager
 * on first use, so even Reset may create it.
 */
#include "framework/pool/InternalPoolService.h"

#include "framework/pool/PoolManager.h"

namespace framework {

void InternalPoolService::Preload(const engine::TemplateRef& prefab, int amount) {
  if (PoolManager* manager = PoolManager::Instance()) manager->Preload(prefab, amount);
}

engine::GameObject* InternalPoolService::Spawn(const engine::TemplateRef& prefab) {
  // Goes through the overload below, so both spawns share one path.
  return Spawn(prefab, engine::Vec3{}, engine::Quat::Identity());
}

engine::GameObject* InternalPoolService::Spawn(const engine::TemplateRef& prefab, engine::Vec3 position,
                                               engine::Quat rotation) {
  PoolManager* manager = PoolManager::Instance();
  // Without a manager the caller gets null, while the other calls do nothing.
  return manager ? manager->Spawn(prefab, position, rotation) : nullptr;
}

void InternalPoolService::Despawn(engine::GameObject* instance) {
  if (PoolManager* manager = PoolManager::Instance()) manager->Despawn(instance);
}

void InternalPoolService::Reset() {
  if (PoolManager* manager = PoolManager::Instance()) manager->Reset();
}

} // namespace framework
