#include "framework/pool/PoolManager.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/templates/Templates.h"

namespace framework {

using engine::GameObject;
using engine::Ref;
using engine::TemplateRef;

// The manager lives on its own object in the persistent scene, with its own transform as
// the root, so it and the parked instances outlast every scene load.
PoolManager* PoolManager::Instance() {
  if (PoolManager* live = DoesInstanceExist()) return live;
  SetSingletonAutoCreate(engine::Template::FromBuilder("PoolManager", [](GameObject& object) {
    engine::DontDestroyOnLoad(&object);
    object.AddComponent<PoolManager>()->SetRoot(object.GetTransform());
  }));
  PoolManager* manager = SingletonComponent<PoolManager>::Instance();
  if (!manager) engine::Log::Error("PoolManager: could not make the pool manager");
  return manager;
}

Ref<GameObject> PoolManager::MakeInstance(const engine::Template& prefab) {
  // Made active, so its components wake as in any instance, then parked inactive.
  GameObject* created = engine::Templates::Instantiate(prefab, engine::InstantiateOptions{.active = true});
  if (!created) return {};
  Ref<GameObject> instance(created);
  OnWarmingEvent.Invoke(created);
  if (!instance) return {};
  // Local values kept, so an instance comes back with the template's scale wherever
  // it was parked from.
  if (engine::Transform* root = root_.Get()) instance->GetTransform()->SetParent(root, false);
  instance->SetActive(false);
  if (instance) parked_.insert(instance->InstanceId());
  dirty_ = true;
  return instance;
}

void PoolManager::Preload(const TemplateRef& prefab, int amount) {
  if (!prefab) {
    engine::Log::Error("PoolManager: Preload was given no template");
    return;
  }
  if (templates_.contains(prefab.get())) return;
  auto entry = std::make_shared<TemplatePool>();
  entry->prefab = prefab;
  // In the map before the instances are made, so a warming handler sees the pool.
  templates_.emplace(prefab.get(), entry);
  const engine::Template* raw = prefab.get();
  entry->pool = std::make_unique<Pool>([this, raw] { return MakeInstance(*raw); },
                                       [](const Ref<GameObject>& item) { return item ? item->InstanceId() : -1; },
                                       amount > 0 ? amount : 0);
  dirty_ = true;
}

GameObject* PoolManager::Spawn(const TemplateRef& prefab, engine::Vec3 position, engine::Quat rotation) {
  if (!prefab) {
    engine::Log::Error("PoolManager: Spawn was given no template");
    return nullptr;
  }
  if (auto it = templates_.find(prefab.get()); it != templates_.end() && it->second->pool) {
    std::shared_ptr<TemplatePool> entry = it->second;
    Ref<GameObject> instance = entry->pool->GetItem();
    // An instance destroyed meanwhile (or about to be) is not handed out.
    if (instance && !instance->IsPendingDestroyInHierarchy()) {
      const std::int64_t id = instance->InstanceId();
      engine::Transform* transform = instance->GetTransform();
      transform->SetPosition(position);
      transform->SetRotation(rotation);
      parked_.erase(id);
      instanceLookup_[id] = entry;
      dirty_ = true;
      instance->SetActive(true);
      if (GameObject* live = instance.Get()) OnSpawnEvent.Invoke(live);
      return instance.Get();
    }
  }
  GameObject* created = engine::Templates::Instantiate(
      *prefab, engine::InstantiateOptions{.position = position, .rotation = rotation, .active = true});
  if (!created) return nullptr;
  Ref<GameObject> instance(created);
  OnSpawnEvent.Invoke(created);
  return instance.Get();
}

void PoolManager::Despawn(GameObject* instance) {
  if (!instance) return;
  const std::int64_t id = instance->InstanceId();
  if (auto it = instanceLookup_.find(id); it != instanceLookup_.end()) {
    std::shared_ptr<TemplatePool> entry = std::move(it->second);
    instanceLookup_.erase(it);
    // Parked from here on, so a despawn from a handler below does nothing; free in the
    // pool only at the end, so no spawn can take it half put away.
    parked_.insert(id);
    dirty_ = true;
    Ref<GameObject> ref(instance);
    OnDespawnEvent.Invoke(instance);
    if (ref) ref->SetActive(false);
    if (ref) ref->GetTransform()->SetParent(root_.Get(), false);
    entry->pool->ReleaseItem(id);
    return;
  }
  // A second despawn must not destroy what its pool will hand out again.
  if (parked_.contains(id)) return;
  engine::Destroy(instance);
}

void PoolManager::Reset() {
  templates_.clear();
  dirty_ = true;
}

const PoolManager::TemplatePool* PoolManager::Find(const TemplateRef& prefab) const {
  if (!prefab) return nullptr;
  auto it = templates_.find(prefab.get());
  return it == templates_.end() ? nullptr : it->second.get();
}

bool PoolManager::HasPool(const TemplateRef& prefab) const { return Find(prefab) != nullptr; }

std::size_t PoolManager::PoolSize(const TemplateRef& prefab) const {
  const TemplatePool* entry = Find(prefab);
  return entry && entry->pool ? entry->pool->Count() : 0;
}

std::size_t PoolManager::FreeCount(const TemplateRef& prefab) const {
  const TemplatePool* entry = Find(prefab);
  return entry && entry->pool ? entry->pool->Count() - entry->pool->CountUsed() : 0;
}

bool PoolManager::IsOut(const GameObject& instance) const { return instanceLookup_.contains(instance.InstanceId()); }

std::string PoolManager::Status() {
  std::string out;
  for (const auto& [raw, entry] : templates_) {
    if (!entry->pool) continue;
    out += entry->prefab->Source() + ": " + std::to_string(entry->pool->Count()) + " instances, " +
           std::to_string(entry->pool->Count() - entry->pool->CountUsed()) + " free\n";
  }
  dirty_ = false;
  return out;
}

} // namespace framework
