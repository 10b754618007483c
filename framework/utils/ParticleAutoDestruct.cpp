/*
 * Each update adds the scaled or unscaled delta time to a counter; at `_duration` the owner is
 * despawned or destroyed.
 */
#include "framework/utils/ParticleAutoDestruct.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"

namespace framework {

void ParticleAutoDestruct::Update() {
  _counter += _unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
  if (_counter < _duration) return;
  // Reset before the owner is handed over, so a reused object counts from 0.
  _counter = 0;
  if (auto pool = ServiceLocator::GetService<IPoolService>()) {
    pool->Despawn(Owner());
  } else {
    engine::Destroy(Owner());
  }
}

} // namespace framework
