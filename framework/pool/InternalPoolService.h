#pragma once

#include "framework/pool/IPoolService.h"

namespace framework {

// The registered pool service: hands every call to the pool manager.
class InternalPoolService final : public IPoolService {
public:
  using IPoolService::Despawn;
  using IPoolService::Spawn;

  void Preload(const engine::TemplateRef& prefab, int amount) override;
  engine::GameObject* Spawn(const engine::TemplateRef& prefab) override;
  engine::GameObject* Spawn(const engine::TemplateRef& prefab, engine::Vec3 position, engine::Quat rotation) override;
  void Despawn(engine::GameObject* instance) override;
  void Reset() override;
};

} // namespace framework
