#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/templates/Template.h"
#include "framework/pool/ObjectPool.h"
#include "framework/scenes/SingletonComponent.h"

namespace framework {

// Keeps the pools of preloaded templates and the instances they handed out. Pooled
// instances wait, inactive, under `Root`; the manager that Instance() makes lives on
// an object that survives scene loads, so pools are reused across scenes.
class PoolManager : public SingletonComponent<PoolManager> {
public:
  // The pool manager, made on first use on its own object in the persistent scene.
  static PoolManager* Instance();

  // Parent of the parked instances; may be null (they then park as scene roots).
  engine::Transform* Root() const { return root_.Get(); }
  void SetRoot(engine::Transform* root) { root_ = root; }

  void Preload(const engine::TemplateRef& prefab, int amount);
  engine::GameObject* Spawn(const engine::TemplateRef& prefab, engine::Vec3 position, engine::Quat rotation);
  void Despawn(engine::GameObject* instance);
  void Reset();

  // For diagnostics and tests: the template's current pool (none after Reset).
  bool HasPool(const engine::TemplateRef& prefab) const;
  std::size_t PoolSize(const engine::TemplateRef& prefab) const;
  std::size_t FreeCount(const engine::TemplateRef& prefab) const;
  // True when an instance is out of a pool (handed out and not yet despawned).
  bool IsOut(const engine::GameObject& instance) const;
  // Whether anything changed since the last Status().
  bool IsDirty() const { return dirty_; }
  // One line per pool: "<template>: <instances> instances, <free> free".
  std::string Status();

  // An instance was made for a pool / handed out by a spawn / taken back.
  static inline engine::Event<engine::GameObject*> OnWarmingEvent;
  static inline engine::Event<engine::GameObject*> OnSpawnEvent;
  static inline engine::Event<engine::GameObject*> OnDespawnEvent;

private:
  using Pool = ObjectPool<engine::Ref<engine::GameObject>, std::int64_t>;
  struct TemplatePool {
    engine::TemplateRef prefab;
    std::unique_ptr<Pool> pool;
  };

  engine::Ref<engine::GameObject> MakeInstance(const engine::Template& prefab);
  const TemplatePool* Find(const engine::TemplateRef& prefab) const;

  std::unordered_map<const engine::Template*, std::shared_ptr<TemplatePool>> templates_;
  // Instances out of their pool, by instance id; a pool forgotten by Reset lives on
  // here until its last instance comes back.
  std::unordered_map<std::int64_t, std::shared_ptr<TemplatePool>> instanceLookup_;
  // Instances parked in any pool, current or forgotten.
  std::unordered_set<std::int64_t> parked_;
  engine::Ref<engine::Transform> root_;
  bool dirty_ = false;
};

} // namespace framework
